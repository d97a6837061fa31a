#include "context_menu.h"

#include <algorithm>
#include <string>

#include "avm1/context_menu.h"
#include "movie_session.h"

namespace flashctl {
namespace {

void append(HMENU menu, UINT id, const wchar_t* text, bool checked = false, bool enabled = true) {
    AppendMenuW(
        menu,
        MF_STRING | (checked ? MF_CHECKED : MF_UNCHECKED) | (enabled ? MF_ENABLED : MF_GRAYED), id,
        text);
}

// Appends items with separators between groups: a separator asked for
// shows only between two items, so hidden items leave none doubled.
class MenuBuilder {
public:
    explicit MenuBuilder(HMENU menu) : menu_(menu) {}
    void separate() { separate_ = true; }
    void item(UINT id, const wchar_t* text, bool checked = false, bool enabled = true) {
        beforeItem();
        append(menu_, id, text, checked, enabled);
    }
    void popup(HMENU sub, const wchar_t* text) {
        beforeItem();
        AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), text);
    }

private:
    void beforeItem() {
        if (separate_ && any_) AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr);
        separate_ = false;
        any_ = true;
    }
    HMENU menu_;
    bool separate_ = false;
    bool any_ = false;
};

std::wstring wideFromUtf8(const std::string& text) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(size_t(std::max(length, 0)), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
    return wide;
}

void appendMovieItems(MenuBuilder& menu, const avm1::ContextMenuOffer& offer) {
    for (size_t i = 0; i < offer.customItems.size(); ++i) {
        const avm1::CustomMenuItem& item = offer.customItems[i];
        if (!item.visible || kCommandMovieItem + i >= kCommandMovieItemEnd) continue;
        if (item.separatorBefore) menu.separate();
        menu.item(UINT(kCommandMovieItem + i), wideFromUtf8(item.caption).c_str(), false,
                  item.enabled);
    }
    menu.separate();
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

HMENU buildContextMenu(const MovieSession& session, const avm1::ContextMenuOffer& movieItems) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    MenuBuilder items(menu);
    if (session.settings.menu) {
        appendMovieItems(items, movieItems);
        const Playback& p = session.playback();
        const bool movie = p.hasMovie();
        if (movieItems.shows("play")) items.item(kCommandPlay, L"Play", p.playing(), movie);
        if (movieItems.shows("loop")) items.item(kCommandLoop, L"Loop", session.settings.loop);
        items.separate();
        if (movieItems.shows("rewind")) items.item(kCommandRewind, L"Rewind", false, movie);
        if (movieItems.shows("forward_back")) {
            items.item(kCommandForward, L"Forward", false, movie);
            items.item(kCommandBack, L"Back", false, movie);
        }
        items.separate();
        if (HMENU quality = movieItems.shows("quality") ? CreatePopupMenu() : nullptr) {
            const swf::Quality q = engineQuality(session.settings.quality);
            append(quality, kCommandQualityLow, L"Low", q == swf::Quality::Low);
            append(quality, kCommandQualityMedium, L"Medium", q == swf::Quality::Medium);
            append(quality, kCommandQualityHigh, L"High",
                   q == swf::Quality::High || q == swf::Quality::Best);
            items.popup(quality, L"Quality");
        }
        items.separate();
    }
    items.item(kCommandAbout, L"About mivo movie control...");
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
            if (command < kCommandMovieItem || command >= kCommandMovieItemEnd) return false;
            session.chooseMovieMenuItem(command - kCommandMovieItem);
            return true;
    }
}

}  // namespace flashctl
