#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "platform/movie_view.h"

// The program's only window: the movie view ShockwaveFlash1 filling its client
// area, the song list and the exit command in its menu bar. It owns the movie
// folder: it creates it at load, writes a movie there for each song played
// and deletes the movies at close.
class Form1 {
public:
    // Creates the window, which runs its load handling, and shows it,
    // modeless and without an owner.
    static void Show();

    // Extracts the movie of resource `id` into the movie folder and points the
    // movie view at that file.
    void PlaySong(int id);

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

    void OnCreate(HWND hwnd);
    void OnSize();
    void OnCommand(int id);
    void OnClose();
    void OnDestroy();
    void tc_Click();

    HWND hwnd_ = nullptr;
    std::unique_ptr<platform::MovieView> ShockwaveFlash1;
};

// The movie folder, SystemDir + "\mivo".
std::wstring MovieDir();
