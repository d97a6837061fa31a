// Date formatting needs no system call, so it is built natively too and tested
// there.
#include "clock.h"

namespace platform {

namespace {

// `value` in decimal, padded with zeros on the left to `width` digits.
std::wstring Padded(int value, size_t width) {
    std::wstring digits = std::to_wstring(value);
    if (digits.size() < width) {
        digits.insert(0, width - digits.size(), L'0');
    }
    return digits;
}

}  // namespace

std::wstring FormatDate(const LocalDate& date, std::wstring_view pattern) {
    struct Field {
        std::wstring_view token;
        int value;
    };
    const Field fields[] = {{L"yyyy", date.year}, {L"mm", date.month}, {L"dd", date.day}};
    std::wstring text;
    while (!pattern.empty()) {
        bool matched = false;
        for (const Field& field : fields) {
            if (pattern.starts_with(field.token)) {
                text += Padded(field.value, field.token.size());
                pattern.remove_prefix(field.token.size());
                matched = true;
                break;
            }
        }
        if (!matched) {
            text += pattern.front();
            pattern.remove_prefix(1);
        }
    }
    return text;
}

}  // namespace platform
