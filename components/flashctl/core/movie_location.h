// Turns the control's Movie value into the local file it names. The control
// reads local files only: a movie is never fetched over a network.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace flashctl {

// Accepts a Windows path ("C:\dir\a.swf", "\\server\share\a.swf", forward
// slashes too), a file URL ("file:///C:/dir/a%20b.swf",
// "file://server/share/a.swf") or a relative path, which is taken relative to
// base when base names a local folder and relative to the current folder
// otherwise. Returns nullopt for an empty value or a URL of any other scheme.
std::optional<std::wstring> localMoviePath(std::wstring_view movie, std::wstring_view base);

}  // namespace flashctl
