#include <iconv.h>

#include <cerrno>

#include "cli/SystemConverter.h"

namespace {

class IconvConverter : public SystemConverter {
public:
    explicit IconvConverter(iconv_t descriptor) : descriptor_(descriptor) {}
    ~IconvConverter() override { iconv_close(descriptor_); }
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;

    bool convert(std::string_view text, std::string& out) override {
        iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);  // each line from the initial state
        char* in = const_cast<char*>(text.data());  // iconv's signature; it only reads there
        std::size_t inLeft = text.size();
        // Stateful encodings write their return to the initial state at the end.
        return step(&in, &inLeft, out) && step(nullptr, nullptr, out);
    }

private:
    // Calls iconv until the input is used up; a positive result counts characters that
    // were converted inexactly, which is a failure as much as an error is.
    bool step(char** in, std::size_t* inLeft, std::string& out) {
        for (;;) {
            char buffer[512];
            char* to = buffer;
            std::size_t toLeft = sizeof buffer;
            const std::size_t result = iconv(descriptor_, in, inLeft, &to, &toLeft);
            out.append(buffer, static_cast<std::size_t>(to - buffer));
            if (result != static_cast<std::size_t>(-1)) return result == 0;
            if (errno != E2BIG) return false;
        }
    }

    iconv_t descriptor_;
};

}  // namespace

std::unique_ptr<SystemConverter> openSystemConverter(const std::string& name,
                                                     SystemConverter::Direction direction) {
    // Suffixes like //TRANSLIT or //IGNORE would replace or drop what cannot be converted.
    if (name.empty() || name.find('/') != std::string::npos) return nullptr;
    const bool fromUtf8 = direction == SystemConverter::Direction::FromUtf8;
    const iconv_t descriptor =
        fromUtf8 ? iconv_open(name.c_str(), "UTF-8") : iconv_open("UTF-8", name.c_str());
    if (descriptor == reinterpret_cast<iconv_t>(-1)) return nullptr;
    return std::make_unique<IconvConverter>(descriptor);
}
