/*
 * Converts between GBK bytes and UTF-16 through an ICU converter that each public call opens for
 * itself and closes on return, so calls share no state. The strict functions convert the input in
 * one pass and fill the caller's output only when all of it converted. The lenient decode repeats
 * the decoding step from just after each bad sequence, putting one U+FFFD in its place.
 */
#include "Cp936Codec.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <memory>

namespace platform {
namespace {

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// A converter that stops at the first byte sequence or character without a
// mapping, in place of ICU's default substitution.
Converter openStrict() {
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open("windows-936", &status));
    if (U_FAILURE(status))
        return nullptr;
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    return U_SUCCESS(status) ? std::move(converter) : nullptr;
}

// Decodes from `source` on; stops at the end or at a bad sequence, whose
// byte index and length it returns (index -1 when none).
struct DecodeStop {
    qsizetype badIndex = -1;
    qsizetype badLength = 0;
};

// Text decoded before the stop is appended to `out` even when a bad sequence follows; the lenient
// decode relies on this to keep the good parts.
DecodeStop decodeUntilBad(UConverter* converter, const QByteArray& bytes, qsizetype from, QString& out) {
    const char* const begin = bytes.constData();
    const char* source = begin + from;
    const char* const end = begin + bytes.size();
    // One or two GBK bytes yield one UTF-16 unit, so a buffer of the remaining byte count cannot
    // overflow.
    QString chunk(static_cast<qsizetype>(end - source) + 1, Qt::Uninitialized);
    UChar* target = reinterpret_cast<UChar*>(chunk.data());
    UChar* const targetStart = target;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_toUnicode(converter, &target, target + chunk.size(), &source, end, nullptr, /*flush=*/true, &status);
    out.append(QStringView(chunk.constData(), target - targetStart));
    DecodeStop stop;
    if (U_FAILURE(status)) {
        char invalid[32];
        int8_t invalidLength = sizeof invalid;
        UErrorCode ignored = U_ZERO_ERROR;
        ucnv_getInvalidChars(converter, invalid, &invalidLength, &ignored);
        stop.badLength = invalidLength > 0 ? invalidLength : 1;
        // ICU has already moved `source` past the bad bytes, so their count is taken off: for 41
        // 81, a lead byte cut off at the end, `source` stands at 2 and one invalid byte gives
        // index 1.
        stop.badIndex = (source - begin) - (invalidLength > 0 ? invalidLength : 0);
        // With an index not below `from` and a length of at least 1, every lenient round moves
        // forward and the loop ends.
        if (stop.badIndex < from)
            stop.badIndex = from;
    }
    // Clears the state the stop left behind, so the next round starts fresh; it must follow
    // ucnv_getInvalidChars, whose bytes it discards.
    ucnv_reset(converter);
    return stop;
}

} // namespace

bool DecodeCp936(const QByteArray& bytes, QString& text, SCp936Failure* where) {
    const Converter converter = openStrict();
    if (!converter) {
        if (where)
            where->index = 0;
        return false;
    }
    QString decoded;
    const DecodeStop stop = decodeUntilBad(converter.get(), bytes, 0, decoded);
    if (stop.badIndex >= 0) {
        if (where)
            where->index = stop.badIndex;
        return false;
    }
    text = decoded;
    if (where)
        where->index = -1;
    return true;
}

bool EncodeCp936(const QString& text, QByteArray& bytes, SCp936Failure* where) {
    const Converter converter = openStrict();
    if (!converter) {
        if (where)
            where->index = 0;
        return false;
    }
    const UChar* const begin = reinterpret_cast<const UChar*>(text.constData());
    const UChar* source = begin;
    const UChar* const end = begin + text.size();
    // GBK takes at most two bytes for a UTF-16 unit and four for a pair.
    QByteArray encoded(text.size() * 2 + 4, Qt::Uninitialized);
    char* target = encoded.data();
    UErrorCode status = U_ZERO_ERROR;
    ucnv_fromUnicode(converter.get(), &target, encoded.data() + encoded.size(), &source, end, nullptr,
                     /*flush=*/true, &status);
    if (U_FAILURE(status)) {
        UChar invalid[8];
        int8_t invalidLength = 8;
        UErrorCode ignored = U_ZERO_ERROR;
        ucnv_getInvalidUChars(converter.get(), invalid, &invalidLength, &ignored);
        // A character outside the BMP counts as two invalid units, so the index points at its high
        // surrogate.
        if (where)
            where->index = (source - begin) - (invalidLength > 0 ? invalidLength : 0);
        return false;
    }
    encoded.truncate(target - encoded.data());
    bytes = encoded;
    if (where)
        where->index = -1;
    return true;
}

QString DecodeCp936Lenient(const QByteArray& bytes) {
    const Converter converter = openStrict();
    // Without a converter each byte is shown as the Latin-1 character of the same value.
    if (!converter)
        return QString::fromLatin1(bytes);
    QString text;
    qsizetype from = 0;
    while (from < bytes.size()) {
        const DecodeStop stop = decodeUntilBad(converter.get(), bytes, from, text);
        if (stop.badIndex < 0)
            break;
        text.append(QChar::ReplacementCharacter);
        from = stop.badIndex + stop.badLength;
    }
    return text;
}

} // namespace platform
