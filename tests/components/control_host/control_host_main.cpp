// Hosts the registered movie control the way the player window does, drives
// it through its COM interfaces and checks what it shows. Run under Wine by
// run-control-host after the control is registered; exits non-zero when a
// check fails. Usage:
//   flashctl_host_test SOUND.swf                 every check, with no sound device
//   flashctl_host_test --listen SOUND.swf CAPTURE
//                                                the sound checks, with a device
//                                                whose output reaches CAPTURE
//   flashctl_host_test --show MOVIE.swf SECONDS  shows a movie for a look
#include <ocidl.h>
#include <ole2.h>
#include <olectl.h>
#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>

#include "checks.h"
#include "control_client.h"
#include "fixture_movie.h"
#include "input_checks.h"
#include "sound_checks.h"
#include "test_container.h"

namespace {

using host::check;
using host::Control;
using host::kControlClsid;
using host::tempPath;
using Microsoft::WRL::ComPtr;

COLORREF pixel(HWND hwnd, int x, int y) {
    HDC dc = GetDC(hwnd);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return c;
}

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

void checkProgIds() {
    CLSID clsid{};
    check(SUCCEEDED(CLSIDFromProgID(L"ShockwaveFlash.ShockwaveFlash", &clsid)) &&
              clsid == kControlClsid,
          "the version-independent ProgID names the control");
    check(SUCCEEDED(CLSIDFromProgID(L"ShockwaveFlash.ShockwaveFlash.9", &clsid)) &&
              clsid == kControlClsid,
          "the versioned ProgID names the control");
}

void runHostedChecks() {
    ComPtr<IOleObject> object;
    if (FAILED(CoCreateInstance(kControlClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                &object))) {
        check(false, "the control is created by its class identifier");
        return;
    }
    DWORD misc = 0;
    object->GetMiscStatus(DVASPECT_CONTENT, &misc);
    check(misc & OLEMISC_SETCLIENTSITEFIRST, "the control asks for its client site first");

    host::TestContainer container(400, 300);
    object->SetClientSite(&container);
    ComPtr<IPersistPropertyBag> persist;
    object->QueryInterface(IID_IPersistPropertyBag, &persist);
    host::TextPropertyBag design;
    design.values = {
        {L"Movie", L""},        {L"Src", L""},         {L"Quality", L"High"},
        {L"Scale", L"ShowAll"}, {L"WMode", L"Window"}, {L"AllowScriptAccess", L"always"},
        {L"BGColor", L""},      {L"Unknown", L"x"},    {L"DeviceFont", L"nonsense"}};
    design.flags = {{L"Play", true}, {L"Loop", true}, {L"Menu", true}};
    check(persist.Get() && SUCCEEDED(persist->Load(&design, nullptr)), "the design settings load");
    object->SetHostNames(L"host", nullptr);
    const RECT area = container.client();
    check(SUCCEEDED(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &container, 0,
                                   container.hwnd(), &area)),
          "the control activates in place");

    ComPtr<IOleInPlaceObject> inPlace;
    object->QueryInterface(IID_IOleInPlaceObject, &inPlace);
    HWND child = nullptr;
    check(
        inPlace.Get() && SUCCEEDED(inPlace->GetWindow(&child)) && IsChild(container.hwnd(), child),
        "the control's window is a child of the container's");
    RECT childRect{};
    GetClientRect(child, &childRect);
    check(childRect.right == 400 && childRect.bottom == 300,
          "the control fills the area it was given");

    ComPtr<IDispatch> dispatch;
    object->QueryInterface(IID_IDispatch, &dispatch);
    const Control control(dispatch.Get());
    check(control.id(L"movie") == 102, "Movie has dispatch identifier 102");
    host::pumpMessages(200);
    check(pixel(child, 200, 150) == kWhite, "without a movie the control shows white");

    // Movies that cannot be played show the background and nothing else.
    const std::wstring garbage = tempPath(L"mivo-garbage.swf");
    host::writeFile(garbage, {'F', 'W', 'S', 9, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3});
    for (const std::wstring& bad : {tempPath(L"mivo-missing.swf"), garbage}) {
        check(SUCCEEDED(control.putText(L"Movie", bad)), "putting an unplayable movie succeeds");
        host::pumpMessages(100);
        check(control.number(L"TotalFrames") == 0 && pixel(child, 200, 150) == kWhite,
              "an unplayable movie shows only the background");
    }

    // A 200 x 100 blue stage with ten frames at 12 frames a second.
    const std::wstring movie = tempPath(L"mivo-blue.swf");
    host::writeFile(movie, host::backgroundMovie(200, 100, 10, 0x0000FF, 12));
    check(SUCCEEDED(control.putText(L"Movie", movie)), "Movie is put");
    check(control.number(L"TotalFrames") == 10 && control.number(L"CurrentFrame") == 0,
          "the movie loads at its first frame");
    host::pumpMessages(400);
    check(control.number(L"CurrentFrame") >= 2 && control.number(L"IsPlaying") != 0,
          "the movie plays at its frame rate");
    check(pixel(child, 200, 150) == kBlue && pixel(child, 200, 10) == kBlue,
          "the stage and the band around it show the movie's background");

    check(SUCCEEDED(control.putText(L"BGColor", L"#00FF00")), "BGColor is put");
    host::pumpMessages(100);
    check(pixel(child, 200, 10) == kGreen && pixel(child, 200, 290) == kGreen &&
              pixel(child, 200, 150) == kBlue,
          "ShowAll keeps the stage's aspect and BGColor fills the band around it");
    check(SUCCEEDED(control.putText(L"SAlign", L"t")), "SAlign is put");
    host::pumpMessages(100);
    check(pixel(child, 200, 10) == kBlue && pixel(child, 200, 250) == kGreen &&
              control.text(L"SAlign") == L"t",
          "SAlign T puts the stage against the top and the whole band below it");
    control.putText(L"SAlign", L"");
    host::pumpMessages(100);

    check(SUCCEEDED(control.call(L"Stop")), "Stop");
    const long stoppedAt = control.number(L"CurrentFrame");
    host::pumpMessages(300);
    check(control.number(L"CurrentFrame") == stoppedAt && control.number(L"IsPlaying") == 0,
          "a stopped movie stays on its frame");
    control.call(L"GotoFrame", 7);
    control.call(L"Back");
    check(control.number(L"CurrentFrame") == 6, "GotoFrame and Back step the timeline");
    control.call(L"Rewind");
    check(control.number(L"CurrentFrame") == 0, "Rewind goes to the first frame");

    control.call(L"Play");
    host::pumpMessages(300);
    check(SUCCEEDED(control.putText(L"Movie", movie)) && control.number(L"CurrentFrame") == 0 &&
              control.number(L"IsPlaying") != 0,
          "putting the same path again starts the movie over");

    control.putBool(L"Loop", false);
    host::pumpMessages(1200);
    check(control.number(L"CurrentFrame") == 9 && control.number(L"IsPlaying") == 0,
          "without Loop the movie stops at its last frame");
    control.putBool(L"Loop", true);
    control.putBool(L"Playing", true);
    host::pumpMessages(300);
    check(control.number(L"IsPlaying") != 0 && control.number(L"CurrentFrame") < 9,
          "playing again after the end starts over");

    // Drawing for a container that asks for a picture instead of a window.
    ComPtr<IViewObject> view;
    object->QueryInterface(IID_IViewObject, &view);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 30);
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECTL bounds{0, 0, 40, 30};
    check(view.Get() &&
              SUCCEEDED(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, memory, &bounds,
                                   nullptr, nullptr, 0)) &&
              GetPixel(memory, 20, 15) == kBlue && GetPixel(memory, 20, 1) == kGreen,
          "IViewObject draws the frame into a device context");
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);

    // Settings survive a save and load through a stream.
    ComPtr<IPersistStreamInit> streamPersist;
    object->QueryInterface(IID_IPersistStreamInit, &streamPersist);
    ComPtr<IStream> stream;
    CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    control.putText(L"Scale", L"ExactFit");
    bool streamed = streamPersist.Get() && SUCCEEDED(streamPersist->Save(stream.Get(), TRUE));
    control.putText(L"Scale", L"NoBorder");
    LARGE_INTEGER zero{};
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    streamed = streamed && SUCCEEDED(streamPersist->Load(stream.Get()));
    check(
        streamed && control.text(L"Scale") == L"ExactFit" && control.text(L"BGColor") == L"#00FF00",
        "settings saved to a stream load back");
    host::TextPropertyBag saved;
    check(SUCCEEDED(persist->Save(&saved, TRUE, TRUE)) && saved.values[L"Movie"] == movie &&
              saved.values[L"Loop"] == L"true" && saved.values[L"DeviceFont"] == L"false",
          "the property bag receives every setting, bad values as their defaults");

    // Bad calls get errors, not crashes.
    DISPPARAMS none{};
    check(dispatch->Invoke(9999, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr) ==
              DISP_E_MEMBERNOTFOUND,
          "an unknown member is refused");
    check(dispatch->Invoke(102, IID_NULL, 0, DISPATCH_PROPERTYPUT, &none, nullptr, nullptr,
                           nullptr) == DISP_E_BADPARAMCOUNT,
          "a put without a value is refused");
    DISPID unknown = 0;
    LPOLESTR name[] = {const_cast<LPOLESTR>(L"NoSuchMember")};
    check(dispatch->GetIDsOfNames(IID_NULL, name, 1, 0, &unknown) == DISP_E_UNKNOWNNAME,
          "an unknown name is refused");

    RECT moved{10, 20, 210, 120};
    inPlace->SetObjectRects(&moved, &moved);
    RECT placed{};
    GetWindowRect(child, &placed);
    MapWindowPoints(nullptr, container.hwnd(), reinterpret_cast<POINT*>(&placed), 2);
    check(EqualRect(&placed, &moved) != FALSE, "SetObjectRects moves and sizes the window");

    object->Close(OLECLOSE_NOSAVE);
    check(!IsWindow(child) && container.inPlaceDeactivations == 1,
          "Close takes the window away and tells the site");
    object->SetClientSite(nullptr);
    DeleteFileW(garbage.c_str());
    DeleteFileW(movie.c_str());
}

// Shows a movie in a 745 x 547 container for a while, for a look or a
// screenshot: control_host_test --show movie.swf seconds
int showMovie(const wchar_t* path, int seconds) {
    ComPtr<IOleObject> object;
    if (FAILED(CoCreateInstance(kControlClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                &object)))
        return 1;
    host::TestContainer container(745, 547);
    object->SetClientSite(&container);
    const RECT area = container.client();
    object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &container, 0, container.hwnd(), &area);
    ComPtr<IDispatch> dispatch;
    object->QueryInterface(IID_IDispatch, &dispatch);
    const HRESULT hr = Control(dispatch.Get()).putText(L"Movie", path);
    std::printf("Movie put: 0x%08lx, %ld frames\n", hr,
                Control(dispatch.Get()).number(L"TotalFrames"));
    std::fflush(stdout);
    host::pumpMessages(DWORD(seconds) * 1000);
    object->Close(OLECLOSE_NOSAVE);
    object->SetClientSite(nullptr);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv);

int wmain(int argc, wchar_t** argv) {
    if (FAILED(OleInitialize(nullptr))) return 2;
    if (argc == 4 && std::wstring(argv[1]) == L"--show") {
        const int status = showMovie(argv[2], _wtoi(argv[3]));
        OleUninitialize();
        return status;
    }
    if (argc == 4 && std::wstring(argv[1]) == L"--listen") {
        host::runSoundChecks(argv[2], argv[3]);
    } else if (argc == 2) {
        checkProgIds();
        runHostedChecks();
        host::checkInput();
        host::checkSoundlessPlayback(argv[1]);
    } else {
        std::fprintf(stderr, "usage: %ls SOUND.swf | --listen SOUND.swf CAPTURE\n", argv[0]);
        OleUninitialize();
        return 2;
    }
    CoFreeUnusedLibraries();
    OleUninitialize();
    return host::reportChecks();
}
