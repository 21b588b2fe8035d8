// The font family found through fontconfig and rendered monochrome by FreeType, with the
// TrueType interpreter pinned so that every machine draws the same pixels.
#include "platform/Fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace zn {

namespace {

// `family` holds the name that was asked for, not the font's own spelling. `index` picks the face
// inside a file that holds several.
struct Located {
    std::string family;
    std::string file;
    int index = 0;
};

// Asks fontconfig for the family and accepts the answer only when it is that family, since
// fontconfig substitutes another font silently.
std::optional<Located> locate(FcConfig* config, const char* family) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return std::nullopt;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // fontconfig expects both substitutions on the pattern before matching: first the
    // configuration's rules, then defaults for whatever is still unset.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return std::nullopt;

    std::optional<Located> found;
    bool sameFamily = false;
    FcChar8* name = nullptr;
    // A font can carry several family names, so each one is compared, ignoring case; one equal
    // name is enough.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0) {
            sameFamily = true;
        }
    }
    FcChar8* file = nullptr;
    if (sameFamily && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        int index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // `file` points into `match`, so the path is copied into a std::string before the pattern
        // is destroyed. `index` stays 0 when the pattern has none.
        found = Located{family, reinterpret_cast<const char*>(file), index};
    }
    FcPatternDestroy(match);
    return found;
}

// Tries the families in order of preference and throws when neither is present. The configuration
// is released before the throw, since `found` holds its own copies.
Located locateFamily() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        throw std::runtime_error("fontconfig could not load its configuration");
    std::optional<Located> found = locate(config, "Liberation Sans");
    if (!found)
        found = locate(config, "DejaVu Sans");
    FcConfigDestroy(config);
    if (!found) {
        throw std::runtime_error(
            "neither \"Liberation Sans\" nor \"DejaVu Sans\" is installed: install the package "
            "fonts-liberation (or fonts-dejavu-core)");
    }
    return *found;
}

}  // namespace

// Owns the FreeType library and the single face that every FontSize shares. FT_Done_Face also
// frees the sizes made on the face, so each FontSize has to be destroyed before this object.
class FontFace {
  public:
    FontFace() : located_(locateFamily()) {
        if (FT_Init_FreeType(&library_) != 0)
            throw std::runtime_error("FreeType did not start");
        // The classic interpreter: the hinting of black-and-white text, the same on every build.
        FT_UInt version = TT_INTERPRETER_VERSION_35;
        FT_Property_Set(library_, "truetype", "interpreter-version", &version);
        if (FT_New_Face(library_, located_.file.c_str(), located_.index, &face_) != 0 ||
            !FT_IS_SCALABLE(face_)) {
            // A constructor that throws never reaches the destructor, so the face and library are
            // released by hand here.
            if (face_)
                FT_Done_Face(face_);
            FT_Done_FreeType(library_);
            throw std::runtime_error("FreeType cannot read the font file " + located_.file);
        }
        metrics_.unitsPerEm = face_->units_per_EM > 0 ? face_->units_per_EM : 2048;
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
        // FreeType marks an absent OS/2 table with version 0xFFFF. The fallback negates the
        // descender because FreeType gives it as negative below the baseline.
        if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
            metrics_.winAscent = os2->usWinAscent;
            metrics_.winDescent = os2->usWinDescent;
        } else {
            metrics_.winAscent = std::max<long>(face_->ascender, 0);
            metrics_.winDescent = std::max<long>(-face_->descender, 0);
        }
        // ppemForHeight divides by the sum of ascent and descent, so the sum must not be zero.
        if (metrics_.winAscent + metrics_.winDescent <= 0)
            metrics_.winAscent = metrics_.unitsPerEm;
    }
    ~FontFace() {
        FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    int ascent(int ppem) const { return metrics_.ascent(ppem); }
    int descent(int ppem) const { return metrics_.descent(ppem); }
    const FontMetrics& metrics() const { return metrics_; }

    // Returns a size the caller owns and must release with FT_Done_Size, as ~FontSize does.
    // FT_Set_Pixel_Sizes acts on the face's active size, so the new one is activated first;
    // otherwise another FontSize would be rescaled.
    FT_Size newSize(int ppem) {
        FT_Size size = nullptr;
        if (FT_New_Size(face_, &size) != 0)
            throw std::runtime_error("FreeType: no size object");
        FT_Activate_Size(size);
        if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(ppem)) != 0) {
            FT_Done_Size(size);
            throw std::runtime_error("FreeType cannot scale the font");
        }
        return size;
    }

    Glyph render(FT_Size size, char32_t code, int ascent) {
        // Another FontSize may have rendered last on the shared face, so the size is made active
        // again for every glyph.
        FT_Activate_Size(size);
        const FT_Int32 flags = FT_LOAD_RENDER | FT_LOAD_TARGET_MONO;
        FT_UInt index = FT_Get_Char_Index(face_, code);
        Glyph g;
        // An unmapped code already has index 0, the font's missing-glyph shape; the second load
        // covers a mapped glyph that fails. If both fail, the default Glyph is returned and cached
        // like any other.
        if (FT_Load_Glyph(face_, index, flags) != 0 && FT_Load_Glyph(face_, 0, flags) != 0) {
            return g;
        }
        FT_GlyphSlot slot = face_->glyph;
        if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
            FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) {
            return g;
        }
        // The advance is in 1/64 pixel and is rounded to the nearest pixel: 480 (7.5 pixels) gives
        // 512 >> 6 = 8.
        g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        const FT_Bitmap& bm = slot->bitmap;
        g.left = slot->bitmap_left;
        // bitmap_top counts up from the baseline, while `top` counts down from the top of the
        // cell: ascent 12 and bitmap_top 9 give row 3.
        g.top = ascent - slot->bitmap_top;
        g.width = static_cast<int>(bm.width);
        g.rows = static_cast<int>(bm.rows);
        g.ink.assign(static_cast<std::size_t>(g.width) * g.rows, 0);
        for (int r = 0; r < g.rows; ++r) {
            // A negative pitch stores the rows bottom up.
            const unsigned char* row =
                bm.pitch >= 0 ? bm.buffer + static_cast<long>(r) * bm.pitch
                              : bm.buffer + static_cast<long>(g.rows - 1 - r) * -bm.pitch;
            for (int c = 0; c < g.width; ++c) {
                // Mono rows pack eight pixels to a byte, leftmost in the highest bit: column 10 is
                // bit 5 of byte 1. Grey pixels count as ink from 128 up, and other formats give
                // none.
                bool ink = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[c >> 3] >> (7 - (c & 7))) & 1
                           : bm.pixel_mode == FT_PIXEL_MODE_GRAY ? row[c] >= 128
                                                                 : false;
                g.ink[static_cast<std::size_t>(r) * g.width + c] = ink ? 1 : 0;
            }
        }
        // Needs width, rows and ink in place, since the runs are read from them.
        fillRuns(g);
        return g;
    }

    const Located& located() const { return located_; }

  private:
    Located located_;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    FontMetrics metrics_;
};

FontSize::FontSize(FontFace& face, int ppem)
    : face_(face),
      ppem_(ppem),
      ascent_(face.ascent(ppem)),
      cellHeight_(face.ascent(ppem) + face.descent(ppem)),
      size_(face.newSize(ppem)) {}

FontSize::~FontSize() {
    FT_Done_Size(static_cast<FT_Size>(size_));
}

// Renders a code on first request and serves it from the cache afterwards. fillByte keeps the
// address of the returned glyph in byByte_, so entries must not be moved or erased while the
// FontSize lives.
const Glyph& FontSize::glyph(char32_t code) {
    auto it = glyphs_.find(code);
    if (it == glyphs_.end()) {
        it = glyphs_.emplace(code, face_.render(static_cast<FT_Size>(size_), code, ascent_)).first;
    }
    return it->second;
}

// Throws when no font is found or FreeType fails, so a constructed Fonts has a face and the
// accessors below use it unchecked.
Fonts::Fonts() : face_(std::make_unique<FontFace>()) {}

// Defined here because destroying the unique_ptr needs the complete FontFace type.
Fonts::~Fonts() = default;

const std::string& Fonts::family() const {
    return face_->located().family;
}

const std::string& Fonts::file() const {
    return face_->located().file;
}

const FontMetrics& Fonts::metrics() const {
    return face_->metrics();
}

}  // namespace zn
