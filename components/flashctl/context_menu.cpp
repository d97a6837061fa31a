#include "context_menu.h"

#include <string>

#include "movie_session.h"

namespace flashctl {
namespace {

void append(HMENU menu, UINT id, const wchar_t* text, bool checked = false, bool enabled = true) {
    AppendMenuW(
        menu,
        MF_STRING | (checked ? MF_CHECKED : MF_UNCHECKED) | (enabled ? MF_ENABLED : MF_GRAYED), id,
        text);
}

void showAbout(HWND owner, const MovieSession& session) {
    std::wstring text = L"mivo movie control\nPlays SWF movies with the mivo SWF engine.";
    const Playback& p = session.playback();
    if (p.hasMovie()) {
        text += L"\n\nFrame " + std::to_wstring(p.currentFrame() + 1) + L" of " +
                std::to_wstring(p.frameCount());
    } else if (!session.lastError().empty()) {
        text += L"\n\nNo movie: " + session.lastError();
    }
    MessageBoxW(owner, text.c_str(), L"About mivo movie control", MB_OK | MB_ICONINFORMATION);
}

}  // namespace

HMENU buildContextMenu(const MovieSession& session) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    if (session.settings.menu) {
        const Playback& p = session.playback();
        const bool movie = p.hasMovie();
        append(menu, kCommandPlay, L"Play", p.playing(), movie);
        append(menu, kCommandLoop, L"Loop", session.settings.loop);
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        append(menu, kCommandRewind, L"Rewind", false, movie);
        append(menu, kCommandForward, L"Forward", false, movie);
        append(menu, kCommandBack, L"Back", false, movie);
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        if (HMENU quality = CreatePopupMenu()) {
            const swf::Quality q = engineQuality(session.settings.quality);
            append(quality, kCommandQualityLow, L"Low", q == swf::Quality::Low);
            append(quality, kCommandQualityMedium, L"Medium", q == swf::Quality::Medium);
            append(quality, kCommandQualityHigh, L"High",
                   q == swf::Quality::High || q == swf::Quality::Best);
            AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(quality), L"Quality");
        }
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    }
    append(menu, kCommandAbout, L"About mivo movie control...");
    return menu;
}

bool runMenuCommand(HWND owner, UINT command, MovieSession& session) {
    ControlSettings& s = session.settings;
    switch (command) {
        case kCommandPlay:
            session.change([](Playback& p) {
                if (p.playing())
                    p.stop();
                else
                    p.play();
                return true;
            });
            return true;
        case kCommandLoop:
            s.loop = !s.loop;
            return true;
        case kCommandRewind:
            session.change([](Playback& p) { return p.rewind(), true; });
            return true;
        case kCommandForward:
            session.change([](Playback& p) { return p.forward(), true; });
            return true;
        case kCommandBack:
            session.change([](Playback& p) { return p.back(), true; });
            return true;
        case kCommandQualityLow:
            s.quality = QualitySetting::Low;
            return true;
        case kCommandQualityMedium:
            s.quality = QualitySetting::Medium;
            return true;
        case kCommandQualityHigh:
            s.quality = QualitySetting::High;
            return true;
        case kCommandAbout:
            showAbout(owner, session);
            return true;
        default:
            return false;
    }
}

}  // namespace flashctl
