// IDispatch: the control's properties and methods by fixed identifiers, with
// no type library.
#include <ole2.h>
#include <windows.h>

#include <array>
#include <optional>
#include <string>

#include "com_guard.h"
#include "dispatch_ids.h"
#include "flash_control.h"
#include "text_util.h"

namespace flashctl {
namespace {

enum class Member { Property, Method };

struct Name {
    std::wstring_view name;
    DISPID id;
    Member kind;
};

constexpr auto P = Member::Property;
constexpr auto M = Member::Method;

constexpr std::array<Name, 42> kNames{{
    {L"ReadyState", dispid::kReadyState, P},
    {L"Movie", dispid::kMovie, P},
    {L"Src", dispid::kSrc, P},
    {L"Quality", dispid::kQuality, P},
    {L"Loop", dispid::kLoop, P},
    {L"FrameNum", dispid::kFrameNum, P},
    {L"ScaleMode", dispid::kScaleMode, P},
    {L"BackgroundColor", dispid::kBackgroundColor, P},
    {L"TotalFrames", dispid::kTotalFrames, P},
    {L"Playing", dispid::kPlaying, P},
    {L"WMode", dispid::kWMode, P},
    {L"SAlign", dispid::kSAlign, P},
    {L"Menu", dispid::kMenu, P},
    {L"Base", dispid::kBase, P},
    {L"Scale", dispid::kScale, P},
    {L"DeviceFont", dispid::kDeviceFont, P},
    {L"EmbedMovie", dispid::kEmbedMovie, P},
    {L"BGColor", dispid::kBGColor, P},
    {L"Quality2", dispid::kQuality2, P},
    {L"SWRemote", dispid::kSWRemote, P},
    {L"FlashVars", dispid::kFlashVars, P},
    {L"AllowScriptAccess", dispid::kAllowScriptAccess, P},
    {L"AllowNetworking", dispid::kAllowNetworking, P},
    {L"AllowFullScreen", dispid::kAllowFullScreen, P},
    {L"SeamlessTabbing", dispid::kSeamlessTabbing, P},
    {L"MovieData", dispid::kMovieData, P},
    {L"Profile", dispid::kProfile, P},
    {L"ProfileAddress", dispid::kProfileAddress, P},
    {L"ProfilePort", dispid::kProfilePort, P},
    {L"Play", dispid::kPlay, M},
    {L"Stop", dispid::kStop, M},
    {L"Back", dispid::kBack, M},
    {L"Forward", dispid::kForward, M},
    {L"Rewind", dispid::kRewind, M},
    {L"StopPlay", dispid::kStopPlay, M},
    {L"GotoFrame", dispid::kGotoFrame, M},
    {L"CurrentFrame", dispid::kCurrentFrame, M},
    {L"IsPlaying", dispid::kIsPlaying, M},
    {L"PercentLoaded", dispid::kPercentLoaded, M},
    {L"FrameLoaded", dispid::kFrameLoaded, M},
    {L"FlashVersion", dispid::kFlashVersion, M},
    {L"LoadMovie", dispid::kLoadMovie, M},
}};

const Name* findId(DISPID id) {
    for (const Name& n : kNames)
        if (n.id == id) return &n;
    return nullptr;
}

// Properties that are a stored setting read and written as text or as a
// boolean; the rest are handled one by one.
struct SettingProperty {
    DISPID id;
    std::wstring_view stored;
    bool boolean;
};

constexpr std::array<SettingProperty, 19> kSettingProperties{{
    {dispid::kLoop, L"Loop", true},
    {dispid::kWMode, L"WMode", false},
    {dispid::kSAlign, L"SAlign", false},
    {dispid::kMenu, L"Menu", true},
    {dispid::kBase, L"Base", false},
    {dispid::kScale, L"Scale", false},
    {dispid::kDeviceFont, L"DeviceFont", true},
    {dispid::kEmbedMovie, L"EmbedMovie", true},
    {dispid::kBGColor, L"BGColor", false},
    {dispid::kQuality2, L"Quality", false},
    {dispid::kSWRemote, L"SWRemote", false},
    {dispid::kFlashVars, L"FlashVars", false},
    {dispid::kAllowScriptAccess, L"AllowScriptAccess", false},
    {dispid::kAllowNetworking, L"AllowNetworking", false},
    {dispid::kAllowFullScreen, L"AllowFullScreen", true},
    {dispid::kSeamlessTabbing, L"SeamlessTabbing", true},
    {dispid::kMovieData, L"MovieData", false},
    {dispid::kProfile, L"Profile", true},
    {dispid::kProfileAddress, L"ProfileAddress", false},
}};

const SettingProperty* findSetting(DISPID id) {
    for (const SettingProperty& s : kSettingProperties)
        if (s.id == id) return &s;
    return nullptr;
}

// Quality and ScaleMode as numbers, in the order these names are known by.
constexpr std::array<QualitySetting, 6> kQualityNumbers{
    QualitySetting::Low,      QualitySetting::High, QualitySetting::AutoLow,
    QualitySetting::AutoHigh, QualitySetting::Best, QualitySetting::Medium};
constexpr std::array<swf::ScaleMode, 4> kScaleNumbers{
    swf::ScaleMode::ShowAll, swf::ScaleMode::NoBorder, swf::ScaleMode::ExactFit,
    swf::ScaleMode::NoScale};

// The arguments of one call: positional ones in call order (DISPPARAMS holds
// them last first), converted on request.
class Args {
public:
    Args(DISPPARAMS* params, UINT* argError) : params_(params), argError_(argError) {}

    UINT count() const { return params_ ? params_->cArgs : 0; }

    // The value of a property put: the argument named DISPID_PROPERTYPUT, or
    // the only one.
    HRESULT putValue(VARTYPE type, Variant& out) const { return convert(0, type, out); }

    // Positional argument i (0 = first).
    HRESULT positional(UINT i, VARTYPE type, Variant& out) const {
        if (i >= count()) return DISP_E_PARAMNOTFOUND;
        return convert(count() - 1 - i, type, out);
    }

    HRESULT text(UINT slot, std::wstring& out) const {
        Variant v;
        HRESULT hr = convert(slot, VT_BSTR, v);
        if (FAILED(hr)) return hr;
        out.assign(v.v.bstrVal ? v.v.bstrVal : L"", v.v.bstrVal ? SysStringLen(v.v.bstrVal) : 0);
        return S_OK;
    }

    // A boolean from a VT_BOOL, a number or a word such as "true".
    HRESULT boolean(UINT slot, bool& out) const {
        Variant v;
        if (SUCCEEDED(convert(slot, VT_BOOL, v))) {
            out = v.v.boolVal != VARIANT_FALSE;
            return S_OK;
        }
        std::wstring t;
        HRESULT hr = text(slot, t);
        if (FAILED(hr)) return hr;
        auto parsed = parseBool(t);
        if (!parsed) return mismatch(slot);
        out = *parsed;
        return S_OK;
    }

    HRESULT integer(UINT slot, LONG& out) const {
        Variant v;
        HRESULT hr = convert(slot, VT_I4, v);
        if (SUCCEEDED(hr)) out = v.v.lVal;
        return hr;
    }

private:
    HRESULT convert(UINT slot, VARTYPE type, Variant& out) const {
        if (slot >= count()) return DISP_E_BADPARAMCOUNT;
        Variant direct;
        HRESULT hr = VariantCopyInd(&direct.v, &params_->rgvarg[slot]);
        if (SUCCEEDED(hr)) hr = VariantChangeType(&out.v, &direct.v, 0, type);
        return FAILED(hr) ? mismatch(slot) : S_OK;
    }

    HRESULT mismatch(UINT slot) const {
        if (argError_) *argError_ = slot;
        return DISP_E_TYPEMISMATCH;
    }

    DISPPARAMS* params_;
    UINT* argError_;
};

HRESULT setText(VARIANT* result, std::wstring_view text) {
    if (!result) return S_OK;
    BSTR b = SysAllocStringLen(text.data(), UINT(text.size()));
    if (!b) return E_OUTOFMEMORY;
    result->vt = VT_BSTR;
    result->bstrVal = b;
    return S_OK;
}

HRESULT setBool(VARIANT* result, bool value) {
    if (result) {
        result->vt = VT_BOOL;
        result->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    }
    return S_OK;
}

HRESULT setInt(VARIANT* result, LONG value) {
    if (result) {
        result->vt = VT_I4;
        result->lVal = value;
    }
    return S_OK;
}

}  // namespace

HRESULT FlashControl::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT FlashControl::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (!info) return E_POINTER;
    *info = nullptr;
    return DISP_E_BADINDEX;
}

HRESULT FlashControl::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    if (!names || !ids) return E_POINTER;
    if (count == 0) return E_INVALIDARG;
    HRESULT hr = S_OK;
    ids[0] = DISPID_UNKNOWN;
    if (names[0]) {
        for (const Name& n : kNames)
            if (equalsNoCase(n.name, names[0])) ids[0] = n.id;
    }
    if (ids[0] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
    // The members take no named arguments.
    for (UINT i = 1; i < count; ++i) {
        ids[i] = DISPID_UNKNOWN;
        hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

HRESULT FlashControl::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params,
                             VARIANT* result, EXCEPINFO*, UINT* argError) {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    if (result) VariantInit(result);
    return guarded([&] { return invokeMember(id, flags, params, result, argError); });
}

HRESULT FlashControl::invokeMember(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   UINT* argError) {
    const Name* member = findId(id);
    if (!member) return DISP_E_MEMBERNOTFOUND;
    const Args args(params, argError);
    const bool put = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
    const bool get = flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD);
    if (member->kind == Member::Method && !(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
    if (member->kind == Member::Property && !put && !get) return DISP_E_MEMBERNOTFOUND;
    if (put && args.count() < 1) return DISP_E_BADPARAMCOUNT;

    ControlSettings& s = session_.settings;
    const Playback& playback = session_.playback();
    auto command = [&](auto&& f) {
        session_.change([&](Playback& p) { return f(p), true; });
        window_.stateChanged();
        return S_OK;
    };

    if (const SettingProperty* setting = findSetting(id)) {
        if (!put) {
            const std::wstring text = propertyText(s, setting->stored).value_or(L"");
            return setting->boolean ? setBool(result, parseBool(text).value_or(false))
                                    : setText(result, text);
        }
        std::wstring text;
        HRESULT hr;
        if (setting->boolean) {
            bool value = false;
            hr = args.boolean(0, value);
            text = value ? L"true" : L"false";
        } else {
            hr = args.text(0, text);
        }
        if (FAILED(hr)) return hr;
        applyProperty(s, setting->stored, text);
        settingsChanged();
        return S_OK;
    }

    switch (id) {
        case dispid::kMovie:
        case dispid::kSrc: {
            if (!put) return setText(result, s.movie);
            std::wstring text;
            if (HRESULT hr = args.text(0, text); FAILED(hr)) return hr;
            applyProperty(s, L"Movie", text);
            movieChanged();  // always anew, also for the path already shown
            return S_OK;
        }
        case dispid::kPlaying: {
            if (!put) return setBool(result, playback.playing());
            bool value = false;
            if (HRESULT hr = args.boolean(0, value); FAILED(hr)) return hr;
            s.play = value;
            dirty_ = true;
            return command([value](Playback& p) { value ? p.play() : p.stop(); });
        }
        case dispid::kQuality: {
            if (!put) {
                LONG n = 1;
                for (size_t i = 0; i < kQualityNumbers.size(); ++i)
                    if (kQualityNumbers[i] == s.quality) n = LONG(i);
                return setInt(result, n);
            }
            LONG n = 0;
            if (HRESULT hr = args.integer(0, n); FAILED(hr)) return hr;
            s.quality = n >= 0 && size_t(n) < kQualityNumbers.size() ? kQualityNumbers[size_t(n)]
                                                                     : QualitySetting::High;
            settingsChanged();
            return S_OK;
        }
        case dispid::kScaleMode: {
            if (!put) return setInt(result, LONG(s.scale));
            LONG n = 0;
            if (HRESULT hr = args.integer(0, n); FAILED(hr)) return hr;
            s.scale = n >= 0 && size_t(n) < kScaleNumbers.size() ? kScaleNumbers[size_t(n)]
                                                                 : swf::ScaleMode::ShowAll;
            settingsChanged();
            return S_OK;
        }
        case dispid::kBackgroundColor: {
            if (!put) return setInt(result, s.bgColor ? LONG(*s.bgColor) : -1);
            LONG n = -1;
            if (HRESULT hr = args.integer(0, n); FAILED(hr)) return hr;
            if (n < 0)
                s.bgColor.reset();
            else
                s.bgColor = uint32_t(n) & 0xFFFFFF;
            settingsChanged();
            return S_OK;
        }
        case dispid::kProfilePort: {
            if (!put) return setInt(result, s.profilePort);
            LONG n = 0;
            if (HRESULT hr = args.integer(0, n); FAILED(hr)) return hr;
            applyProperty(s, L"ProfilePort", std::to_wstring(n));
            dirty_ = true;
            return S_OK;
        }
        case dispid::kFrameNum: {
            if (!put) return setInt(result, LONG(playback.currentFrame()));
            LONG n = 0;
            if (HRESULT hr = args.integer(0, n); FAILED(hr)) return hr;
            return command([n](Playback& p) { p.gotoFrame(n); });
        }
        case dispid::kReadyState:
        case dispid::kTotalFrames:
            if (put) return DISP_E_MEMBERNOTFOUND;
            if (id == dispid::kTotalFrames) return setInt(result, LONG(playback.frameCount()));
            return setInt(result, playback.hasMovie() ? 4 : 0);  // 4: complete
        case dispid::kPlay:
            return command([](Playback& p) { p.play(); });
        case dispid::kStop:
        case dispid::kStopPlay:
            return command([](Playback& p) { p.stop(); });
        case dispid::kBack:
            return command([](Playback& p) { p.back(); });
        case dispid::kForward:
            return command([](Playback& p) { p.forward(); });
        case dispid::kRewind:
            return command([](Playback& p) { p.rewind(); });
        case dispid::kGotoFrame: {
            Variant frame;
            if (HRESULT hr = args.positional(0, VT_I4, frame); FAILED(hr)) return hr;
            const LONG n = frame.v.lVal;
            return command([n](Playback& p) { p.gotoFrame(n); });
        }
        case dispid::kCurrentFrame:
            return setInt(result, LONG(playback.currentFrame()));
        case dispid::kIsPlaying:
            return setBool(result, playback.playing());
        case dispid::kPercentLoaded:
            return setInt(result, playback.hasMovie() ? 100 : 0);
        case dispid::kFrameLoaded: {
            Variant frame;
            if (HRESULT hr = args.positional(0, VT_I4, frame); FAILED(hr)) return hr;
            return setBool(result,
                           frame.v.lVal >= 0 && ULONG(frame.v.lVal) < playback.frameCount());
        }
        case dispid::kFlashVersion:
            return setInt(result, 0x00090000);
        case dispid::kLoadMovie: {
            // Only level 0, the movie itself: there are no layers above it.
            Variant layer, url;
            if (HRESULT hr = args.positional(0, VT_I4, layer); FAILED(hr)) return hr;
            if (HRESULT hr = args.positional(1, VT_BSTR, url); FAILED(hr)) return hr;
            if (layer.v.lVal != 0) return E_INVALIDARG;
            s.movie =
                url.v.bstrVal ? std::wstring(url.v.bstrVal, SysStringLen(url.v.bstrVal)) : L"";
            movieChanged();
            return S_OK;
        }
        default:
            return DISP_E_MEMBERNOTFOUND;
    }
}

}  // namespace flashctl
