#include "text/font_names.h"

#include <array>
#include <utility>

namespace text {

std::string normalizedFontName(std::string_view name) {
    while (!name.empty() && (name.front() == ' ' || name.front() == '\0')) name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.remove_suffix(1);
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view genericFontName(std::string_view normalized) {
    if (normalized == kSans || normalized == kSerif || normalized == kTypewriter ||
        normalized == kCjk)
        return normalized;
    // Chinese names appear in UTF-8 (SWF 6 and later) and in the GBK bytes
    // older files stored them in.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 45> kKinds = {{
        {"times new roman", kSerif},
        {"times", kSerif},
        {"georgia", kSerif},
        {"garamond", kSerif},
        {"book antiqua", kSerif},
        {"palatino linotype", kSerif},
        {"cambria", kSerif},
        {"ms serif", kSerif},
        {"courier new", kTypewriter},
        {"courier", kTypewriter},
        {"consolas", kTypewriter},
        {"lucida console", kTypewriter},
        {"monaco", kTypewriter},
        {"andale mono", kTypewriter},
        {"simsun", kCjk},
        {"nsimsun", kCjk},
        {"simhei", kCjk},
        {"kaiti", kCjk},
        {"fangsong", kCjk},
        {"microsoft yahei", kCjk},
        {"microsoft jhenghei", kCjk},
        {"mingliu", kCjk},
        {"pmingliu", kCjk},
        {"ms gothic", kCjk},
        {"ms mincho", kCjk},
        {"ms pgothic", kCjk},
        {"meiryo", kCjk},
        {"gulim", kCjk},
        {"batang", kCjk},
        {"malgun gothic", kCjk},
        {"wenquanyi micro hei", kCjk},
        {"wenquanyi zen hei", kCjk},
        {"droid sans fallback", kCjk},
        {"noto sans cjk sc", kCjk},
        {"\xe5\xae\x8b\xe4\xbd\x93", kCjk},                          // 宋体
        {"\xe6\x96\xb0\xe5\xae\x8b\xe4\xbd\x93", kCjk},              // 新宋体
        {"\xe9\xbb\x91\xe4\xbd\x93", kCjk},                          // 黑体
        {"\xe6\xa5\xb7\xe4\xbd\x93", kCjk},                          // 楷体
        {"\xe5\xbe\xae\xe8\xbd\xaf\xe9\x9b\x85\xe9\xbb\x91", kCjk},  // 微软雅黑
        {"\xe4\xbb\xbf\xe5\xae\x8b", kCjk},                          // 仿宋
        {"\xcb\xce\xcc\xe5", kCjk},                                  // 宋体 in GBK
        {"\xba\xda\xcc\xe5", kCjk},                                  // 黑体 in GBK
        {"\xbf\xac\xcc\xe5", kCjk},                                  // 楷体 in GBK
        {"\xce\xa2\xc8\xed\xd1\xc5\xba\xda", kCjk},                  // 微软雅黑 in GBK
        {"\xd0\xc2\xcb\xce\xcc\xe5", kCjk},                          // 新宋体 in GBK
    }};
    for (const auto& [name, kind] : kKinds)
        if (name == normalized) return kind;
    return kSans;
}

}  // namespace text
