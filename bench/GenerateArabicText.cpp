// Writes Arabic running text in code page 1256 to standard output, for the render
// benchmark: sentences drawn from a few hundred common words (some with the article or
// a joined conjunction or preposition, a few fully vowelled), Arabic punctuation,
// numbers and quotes, in paragraphs cut into lines of a realistic spread of lengths.
// With --kashida, one word in seven is stretched with a tatweel after one of its letters
// that join on, and one in twenty carries a vowel mark, about as often as in the Arabic
// word lists.
// Usage: generate_arabic_text [MEGABYTES [SEED]] [--kashida]   (default 24 MB, seed 1)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

// Written in UTF-8 for the reader; turned into code page 1256 at start. The first
// kFunctionWords (prepositions, pronouns, particles) never take the article or a prefix.
constexpr std::size_t kFunctionWords = 72;
const char* const kWords[] = {
    "في", "من", "إلى", "على", "عن", "مع", "هذا", "هذه", "ذلك", "تلك", "التي", "الذي",
    "الذين", "كان", "كانت", "يكون", "تكون", "قد", "لقد", "لم", "لن", "لا", "ما", "ماذا",
    "كيف", "أين", "متى", "لماذا", "هل", "أن", "إن", "أنه", "إنه", "كل", "بعض", "بين",
    "بعد", "قبل", "عند", "حتى", "منذ", "خلال", "حول", "دون", "غير", "أيضا", "ثم", "أو",
    "لكن", "بل", "إذا", "لو", "كما", "مثل", "عندما", "حيث", "هو", "هي", "هم", "نحن",
    "أنا", "أنت", "هناك", "هنا", "الآن", "اليوم", "أمس", "غدا", "جدا", "فقط", "أكثر",
    "أقل", "كبير", "صغير", "جديد", "قديم", "جميل", "طويل", "قصير", "كثير", "قليل",
    "أول", "آخر", "عام", "سنة", "شهر", "يوم", "ساعة", "وقت", "مرة", "حياة", "عالم",
    "بلد", "مدينة", "قرية", "بيت", "دار", "باب", "طريق", "شارع", "سوق", "مسجد", "مدرسة",
    "جامعة", "كتاب", "كتب", "قلم", "ورقة", "رسالة", "كلمة", "لغة", "عربية", "تاريخ",
    "علم", "علوم", "معرفة", "فكر", "ثقافة", "أدب", "شعر", "شاعر", "كاتب", "قصة",
    "رواية", "فن", "موسيقى", "صورة", "فيلم", "مسرح", "رجل", "امرأة", "ولد", "بنت",
    "طفل", "أطفال", "أب", "أم", "أخ", "أخت", "عائلة", "صديق", "أصدقاء", "ناس", "شعب",
    "إنسان", "قلب", "يد", "عين", "رأس", "وجه", "صوت", "ماء", "نار", "هواء", "أرض",
    "سماء", "شمس", "قمر", "نجم", "بحر", "نهر", "جبل", "صحراء", "شجرة", "زهرة", "مطر",
    "ريح", "ليل", "نهار", "صباح", "مساء", "طعام", "خبز", "لحم", "حليب", "قهوة", "شاي",
    "عمل", "عمال", "شركة", "مال", "اقتصاد", "تجارة", "صناعة", "زراعة", "سياسة", "حكومة",
    "دولة", "وزير", "رئيس", "مجلس", "قانون", "حق", "حقوق", "حرية", "سلام", "حرب",
    "جيش", "أمن", "شرطة", "محكمة", "قاض", "مجتمع", "تعليم", "طالب", "طلاب", "معلم",
    "درس", "امتحان", "نجاح", "مستقبل", "ماضي", "حاضر", "تطور", "تقدم", "مشروع",
    "برنامج", "خطة", "فكرة", "رأي", "سؤال", "جواب", "مشكلة", "حل", "سبب", "نتيجة",
    "قال", "قالت", "يقول", "تقول", "ذهب", "يذهب", "جاء", "يأتي", "رأى", "يرى", "كتب",
    "يكتب", "قرأ", "يقرأ", "فهم", "يفهم", "عرف", "يعرف", "أراد", "يريد", "استطاع",
    "يستطيع", "بدأ", "يبدأ", "انتهى", "أصبح", "يصبح", "ظل", "بقي", "وجد", "يجد", "أخذ",
    "يأخذ", "أعطى", "يعطي", "سمع", "يسمع", "تكلم", "يتكلم", "سافر", "يسافر", "عاد",
    "يعود", "دخل", "خرج", "جلس", "قام", "نام", "أكل", "شرب", "لعب", "فتح", "أغلق",
    "أحب", "يحب", "شعر", "يشعر", "ساعد", "يساعد", "استخدم", "يستخدم", "أعلن", "أكد",
    "أضاف", "أشار", "طلب", "قدم", "حصل", "شارك", "مصر", "العراق", "سوريا", "لبنان",
    "الأردن", "فلسطين", "المغرب", "تونس", "الجزائر", "السعودية", "اليمن", "عمان",
    "القاهرة", "بغداد", "دمشق", "بيروت", "القدس", "مكة", "الرياض", "الخرطوم",
    "المؤتمر", "الأمم", "المتحدة", "الشرق", "الأوسط", "الغرب", "الشمال", "الجنوب",
    "الإسلام", "المسلمين", "الله", "السلام", "عليكم", "شكرا", "مرحبا", "أهلا", "نعم",
    "مسؤول", "مسؤولية", "سؤال", "رئيسي", "شيء", "أشياء", "جزء", "ضوء", "هدوء",
    "بطء", "سماء", "بناء", "أبناء", "علماء", "وزراء", "فائدة", "مسائل", "رئاسة",
    "إسرائيل", "أمريكا", "أوروبا", "آسيا", "أفريقيا", "إنجليزية", "فرنسية", "ألمانيا",
    "الصين", "الهند", "روسيا", "تركيا", "إيران", "مشاركة", "مناقشة", "اجتماع",
    "اتفاق", "اتفاقية", "انتخابات", "استقلال", "استثمار", "مستشفى", "طبيب", "مريض",
    "صحة", "دواء", "كرة", "القدم", "فريق", "مباراة", "لاعب", "بطولة", "فوز", "هدف",
};

// Fully vowelled words, as in quotations and teaching texts.
const char* const kVowelled[] = {
    "بِسْمِ", "اللَّهِ", "الرَّحْمَنِ", "الرَّحِيمِ", "الْحَمْدُ", "لِلَّهِ", "رَبِّ", "الْعَالَمِينَ",
    "كَتَبَ", "الْوَلَدُ", "الدَّرْسَ", "ذَهَبَ", "إِلَى", "الْمَدْرَسَةِ", "عِلْمٌ", "نُورٌ",
    "مُحَمَّدٌ", "شُكْرًا", "جَمِيلٌ", "كِتَابٌ",
};

const char* const kPrefixes[] = {"و", "ب", "ل", "ف", "وال", "بال", "لل", "فال", "ك"};

// U+0621 to U+0652 in code page 1256; 0 where the code page has no such letter.
const unsigned char kArabicToCp1256[] = {
    0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA,
    0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0xD0, 0xD1, 0xD2, 0xD3, 0xD4,
    0xD5, 0xD6, 0xD8, 0xD9, 0xDA, 0xDB, 0x00, 0x00, 0x00, 0x00,
    0x00, 0xDC, 0xDD, 0xDE, 0xDF, 0xE1, 0xE3, 0xE4, 0xE5, 0xE6,
    0xEC, 0xED, 0xF0, 0xF1, 0xF2, 0xF3, 0xF5, 0xF6, 0xF8, 0xFA,
};

constexpr char kTatweel = '\xDC';
// Fatha, damma, kasra, sukun and shadda in code page 1256.
const char kMarks[] = {'\xF3', '\xF5', '\xF6', '\xFA', '\xF8'};

bool isMark(unsigned char byte) {
    return std::find(std::begin(kMarks), std::end(kMarks), static_cast<char>(byte)) != std::end(kMarks);
}

// Letters that join the letter after them: not hamza, the alefs, teh marbuta, dal, thal,
// reh, zain, waw and waw with hamza, and no mark or tatweel.
bool joinsOn(unsigned char byte) {
    if (byte < 0xC1) return false;
    static const char kRightOnly[] = "\xC1\xC2\xC3\xC4\xC5\xC7\xC9\xCF\xD0\xD1\xD2\xE6\xDC";
    return std::strchr(kRightOnly, static_cast<char>(byte)) == nullptr && !isMark(byte);
}

std::string toCp1256(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += utf8[i++];
            continue;
        }
        unsigned code = (lead & 0x1F) << 6 | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
        i += 2;
        unsigned char byte = code >= 0x621 && code <= 0x652 ? kArabicToCp1256[code - 0x621] : 0;
        if (byte == 0) {
            std::fprintf(stderr, "generate_arabic_text: U+%04X is not in the table\n", code);
            std::exit(2);
        }
        out += static_cast<char>(byte);
    }
    return out;
}

std::vector<std::string> converted(const char* const* words, std::size_t count) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < count; ++i) out.push_back(toCp1256(words[i]));
    return out;
}

class Writer {
public:
    Writer(unsigned seed, bool kashida)
        : kashida_(kashida),
          random_(seed),
          words_(converted(kWords, std::size(kWords))),
          vowelled_(converted(kVowelled, std::size(kVowelled))),
          prefixes_(converted(kPrefixes, std::size(kPrefixes))) {}

    bool blankLineAfter() { return random_() % 4 == 0; }

    // A paragraph: sentences of 3 to 20 words, ended by . ؟ or ! and joined by spaces.
    std::string paragraph() {
        std::string text;
        for (int sentences = 1 + random_() % 6; sentences > 0; --sentences) {
            if (!text.empty()) text += ' ';
            text += sentence();
        }
        return text;
    }

    // The paragraph cut at spaces into lines of 30 to 140 bytes; some paragraphs stay one
    // long line, as in files written without line breaks.
    void writeLines(const std::string& text, std::string& out) {
        if (random_() % 5 == 0 || text.size() < 30) {
            out += text + '\n';
            return;
        }
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t width = 30 + random_() % 111;
            if (text.size() - start <= width) {
                out.append(text, start, std::string::npos);
                out += '\n';
                break;
            }
            std::size_t cut = text.rfind(' ', start + width);
            if (cut == std::string::npos || cut <= start) cut = text.find(' ', start + width);
            if (cut == std::string::npos) cut = text.size();
            out.append(text, start, cut - start);
            out += '\n';
            start = cut + 1;
        }
    }

private:
    std::string word() {
        std::string text = plainWord();
        if (kashida_) stretch(text);
        return text;
    }

    // A tatweel after a letter that joins on, before the word's last letter; or a mark
    // after a letter of a word that has none (the vowelled words have theirs).
    void stretch(std::string& text) {
        const unsigned roll = random_() % 140;
        if (roll >= 27 || text.size() < 2) return;
        const bool tatweel = roll < 20;
        std::vector<std::size_t> places;
        for (std::size_t i = 0; i + 1 < text.size(); ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            if (isMark(byte)) return;
            if (tatweel ? joinsOn(byte) : byte >= 0xC1 && byte != 0xDC) places.push_back(i + 1);
        }
        if (places.empty()) return;
        const std::size_t at = places[random_() % places.size()];
        text.insert(at, 1, tatweel ? kTatweel : kMarks[random_() % std::size(kMarks)]);
    }

    std::string plainWord() {
        unsigned roll = random_() % 100;
        if (roll < 2) return vowelled_[random_() % vowelled_.size()];
        if (roll < 4) return std::to_string(random_() % (roll < 3 ? 2030 : 100000));
        // Common words far more often than rare ones: a Zipf-like choice, 1 / x.
        double x = std::exp(std::log(static_cast<double>(words_.size()) + 1.0) * uniform_(random_));
        std::size_t index = static_cast<std::size_t>(x - 1.0) % words_.size();
        const std::string& base = words_[index];
        if (index < kFunctionWords) return base;
        if (roll < 20) return prefixes_[random_() % prefixes_.size()] + base;
        if (roll < 32 && base.compare(0, 2, "\xC7\xE1") != 0) return "\xC7\xE1" + base;  // al-
        return base;
    }

    std::string sentence() {
        std::string text;
        int count = 3 + random_() % 18;
        bool quoted = random_() % 12 == 0;
        for (int n = 0; n < count; ++n) {
            if (n > 0) {
                unsigned mark = random_() % 40;
                text += mark == 0 ? "\xA1 " : mark == 1 ? "\xBA " : mark == 2 ? ": " : " ";
            }
            if (quoted && n == count / 2) text += '\xAB';
            text += word();
            if (quoted && n == count / 2) text += '\xBB';
        }
        unsigned end = random_() % 10;
        return text + (end == 0 ? "\xBF" : end == 1 ? "!" : ".");
    }

    bool kashida_;
    std::mt19937 random_;
    std::vector<std::string> words_, vowelled_, prefixes_;
    std::uniform_real_distribution<double> uniform_{0.0, 1.0};
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<const char*> numbers;
    bool kashida = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--kashida") == 0) kashida = true;
        else numbers.push_back(argv[i]);
    }
    long megabytes = numbers.size() > 0 ? std::atol(numbers[0]) : 24;
    Writer writer(numbers.size() > 1 ? static_cast<unsigned>(std::atol(numbers[1])) : 1, kashida);
    const std::size_t target = static_cast<std::size_t>(megabytes) * 1024 * 1024;
    std::size_t written = 0;
    std::string block;
    while (written < target) {
        block.clear();
        while (block.size() < (1 << 16)) {
            writer.writeLines(writer.paragraph(), block);
            if (writer.blankLineAfter()) block += '\n';
        }
        std::fwrite(block.data(), 1, block.size(), stdout);
        written += block.size();
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
