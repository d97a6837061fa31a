#include "iconv_text.h"

#include <errno.h>
#include <iconv.h>

#include <mutex>
#include <string_view>

namespace swfrender {

namespace {

class IconvText final : public swf::LegacyText {
public:
    explicit IconvText(iconv_t cd) : cd_(cd) {}
    ~IconvText() override { iconv_close(cd_); }
    IconvText(const IconvText&) = delete;
    IconvText& operator=(const IconvText&) = delete;

    std::string toUtf8(std::string_view bytes) const override {
        std::lock_guard lock(mutex_);
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        char* in = const_cast<char*>(bytes.data());
        size_t inLeft = bytes.size();
        char buffer[256];
        while (inLeft > 0) {
            char* to = buffer;
            size_t toLeft = sizeof buffer;
            size_t done = iconv(cd_, &in, &inLeft, &to, &toLeft);
            out.append(buffer, size_t(to - buffer));
            if (done != size_t(-1) || errno == E2BIG) continue;
            // A byte the code page cannot read (or a pair cut short at the
            // end) stands as the replacement character, as Windows shows it.
            out += "\xEF\xBF\xBD";
            ++in;
            --inLeft;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t cd_;
    mutable std::mutex mutex_;  // iconv_t keeps state between calls
};

}  // namespace

std::shared_ptr<const swf::LegacyText> makeIconvText(const std::string& codePage,
                                                     std::string& error) {
    iconv_t cd = iconv_open("UTF-8", codePage.c_str());
    if (cd == iconv_t(-1)) {
        error = "unknown code page '" + codePage + "'";
        return nullptr;
    }
    return std::make_shared<IconvText>(cd);
}

}  // namespace swfrender
