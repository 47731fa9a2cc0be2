/*
 * Text becomes a list of symbol values, and those values become bars. symbols() picks the values
 * and closes them with the check character and the stop; modules() looks each value up in the
 * width table and spells it out as ones and zeros. Both stages share the table, whose row number
 * is the symbol value, so the order of its rows must not change.
 */
#include "reports/Code128.h"

#include "base/CodePage.h"

namespace Code128 {
namespace {

// Element widths (bar, space, bar, space, bar, space) of values 0 to 106.
const char* const kPatterns[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

constexpr int kShift = 98;
constexpr int kFnc4 = 101;
constexpr int kStartA = 103;
constexpr int kStop = 106;

}

QList<int> symbols(const QString& text)
{
    QList<int> out;
    if (text.isEmpty())
        return out;
    // The start value also seeds the check sum. "A" (65) gives 33, the sum is 103 + 1 * 33 = 136,
    // and 136 % 103 = 33, so the list is 103, 33, 33, 106.
    out << kStartA;
    for (QChar ch : text) {
        int code = ch.unicode();
        if (code > 127) {
            code = CodePage::cp1250Code(ch);
            if (code < 0)
                code = '?';
        }
        // A code above 127 goes out as FNC4 and the code less 128, which may need a shift as well:
        // 225 becomes 101, then 97 becomes 98, 65.
        if (code > 127) {
            out << kFnc4;
            code -= 128;
        }
        if (code < 32)
            out << code + 64;
        else if (code < 96)
            out << code - 32;
        else
            out << kShift << code - 32;
    }
    int sum = kStartA;
    for (int i = 1; i < out.size(); ++i)
        sum += i * out.at(i);
    out << sum % 103 << kStop;
    return out;
}

QString pattern(int symbol)
{
    return symbol >= 0 && symbol < 107 ? QString::fromLatin1(kPatterns[symbol]) : QString();
}

QString modules(const QString& text)
{
    QString bits;
    for (int symbol : symbols(text)) {
        const char* widths = kPatterns[symbol];
        // Even positions are bars, odd ones spaces: "212222" starts 11011.
        for (int i = 0; widths[i]; ++i)
            bits += QString(widths[i] - '0', i % 2 == 0 ? QLatin1Char('1') : QLatin1Char('0'));
    }
    return bits;
}

}
