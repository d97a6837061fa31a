/*
 * Picks a face for a font name or a character by trying the catalog's families in order, loading
 * files only as they are reached. The face lookups go through styled, which settles on one file
 * and reports which of bold and italic the caller still has to imitate. Loading goes through load,
 * which remembers failures as well as successes. The returned pointers are owned by loaded_, so
 * they are valid only while this object lives.
 */
#include "text/catalog_font_source.h"

#include <algorithm>
#include <system_error>

#include "text/font_error.h"
#include "text/font_names.h"

namespace text {

namespace {

bool names(const FamilyFiles& family, std::string_view name) {
    return std::find(family.names.begin(), family.names.end(), name) != family.names.end();
}

}  // namespace

CatalogFontSource::CatalogFontSource(FontCatalog catalog) : catalog_(std::move(catalog)) {}

const FontFace* CatalogFontSource::load(const std::string& file) {
    // An empty name is a style the family does not have, so it is neither cached nor reported.
    if (file.empty()) return nullptr;
    auto found = loaded_.find(file);
    // A cached null returns here too: a missing file is not searched for again, and a broken one
    // is reported once.
    if (found != loaded_.end()) return found->second.get();
    std::string path = file;
    int index = 0;
    // "name.ttc#1" splits into the path "name.ttc" and face index 1; without a '#' the index stays
    // 0.
    if (const size_t hash = file.rfind('#'); hash != std::string::npos) {
        path = file.substr(0, hash);
        index = std::atoi(file.c_str() + hash + 1);
    }
    std::unique_ptr<FontFace> face;
    for (const std::filesystem::path& folder : catalog_.folders) {
        std::error_code error;
        const std::filesystem::path candidate = folder / path;
        // Absence is not a problem worth a message. The error_code form keeps an unreadable folder
        // from throwing.
        if (!std::filesystem::is_regular_file(candidate, error)) continue;
        try {
            face = FontFace::load(candidate, index);
            // The first copy that loads wins. After a failed load the loop goes on to the next
            // folder.
            break;
        } catch (const FontError& e) {
            problems_.push_back(e.what());
        } catch (const std::bad_alloc&) {
            // The message of bad_alloc names no file, so the path is added here.
            problems_.push_back(candidate.string() + ": not enough memory to load it");
        } catch (const std::exception& e) {
            problems_.push_back(e.what());
        }
    }
    // The key is the full name with its '#' part, so two faces of one collection are separate
    // entries. The value may be null.
    return loaded_.emplace(file, std::move(face)).first->second.get();
}

StyledFace CatalogFontSource::styled(const FamilyFiles& family, bool bold, bool italic) {
    const std::string& exact = bold && italic ? family.boldItalic
                               : bold         ? family.bold
                               : italic       ? family.italic
                                              : family.regular;
    if (const FontFace* face = load(exact)) return {face, false, false};
    // A bold italic that is missing is better made from the bold or the
    // italic face than from the regular one.
    if (bold && italic) {
        if (const FontFace* face = load(family.bold)) return {face, false, true};
        if (const FontFace* face = load(family.italic)) return {face, true, false};
    }
    // The regular face has neither style, so both requests are passed on as still to be imitated.
    if (const FontFace* face = load(family.regular)) return {face, bold, italic};
    return {};
}

StyledFace CatalogFontSource::anyFile() {
    if (!catalog_.anyFileAsLastResort) return {};
    for (const std::filesystem::path& folder : catalog_.folders) {
        std::error_code error;
        std::vector<std::pair<uintmax_t, std::string>> files;  // size, name
        for (auto it = std::filesystem::directory_iterator(folder, error);
             !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
            const std::string extension = normalizedFontName(it->path().extension().string());
            if (extension != ".ttf" && extension != ".ttc") continue;
            std::error_code sizeError;
            const uintmax_t size = std::filesystem::file_size(it->path(), sizeError);
            if (!sizeError) files.emplace_back(size, it->path().filename().string());
        }
        // The largest first: small files are symbol or bitmap fonts more
        // often than text faces. Sorted, so the choice is the same each run.
        std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        });
        for (const auto& [size, file] : files)
            if (const FontFace* face = load(file)) return {face, false, false};
    }
    return {};
}

StyledFace CatalogFontSource::face(std::string_view name, bool bold, bool italic) {
    const std::string normalized = normalizedFontName(name);
    const std::string_view generic = genericFontName(normalized);
    // The name order outranks the family order: every family is tried for the exact name before
    // the generic one is considered. Two families may share a name; the later one then stands in
    // when the earlier one has no loadable file.
    for (std::string_view wanted : {std::string_view(normalized), generic, kSans}) {
        for (const FamilyFiles& family : catalog_.families)
            if (names(family, wanted))
                if (StyledFace face = styled(family, bold, italic)) return face;
    }
    for (const FamilyFiles& family : catalog_.families)
        if (StyledFace face = styled(family, bold, italic)) return face;
    // The style of an arbitrary file is unknown, so it is treated as regular and both requested
    // styles are left to imitate.
    if (StyledFace face = anyFile()) return {face.face, bold, italic};
    return {};
}

StyledFace CatalogFontSource::fallbackFor(char32_t c, bool bold, bool italic) {
    // CJK families first: most characters a Latin face lacks are Chinese.
    for (bool cjk : {true, false}) {
        for (const FamilyFiles& family : catalog_.families) {
            // Each family is tried in exactly one of the two passes.
            if (names(family, kCjk) != cjk) continue;
            StyledFace face = styled(family, bold, italic);
            if (face && face.face->hasGlyph(c)) return face;
        }
    }
    return {};
}

// Catalog names are lower case: each word starts with a capital again, as
// a font menu shows them ("times new roman" is "Times New Roman"). Generic
// names are left out, and so are families whose files are missing.
std::vector<std::string> CatalogFontSource::fontNames() {
    std::vector<std::string> out;
    for (const FamilyFiles& family : catalog_.families) {
        // This loads the regular file of each family on the first call, which can be slow with
        // large fonts; later calls use the cache.
        if (!load(family.regular)) continue;
        for (const std::string& name : family.names) {
            if (name.empty() || name[0] == '_') continue;
            std::string shown = name;
            for (size_t i = 0; i < shown.size(); ++i)
                if ((i == 0 || shown[i - 1] == ' ') && shown[i] >= 'a' && shown[i] <= 'z')
                    shown[i] = char(shown[i] - 'a' + 'A');
            // Families can share a name; the first position in catalog order is kept.
            if (std::find(out.begin(), out.end(), shown) == out.end()) out.push_back(shown);
        }
    }
    return out;
}

std::vector<std::string> CatalogFontSource::problems() const {
    return problems_;
}

}  // namespace text
