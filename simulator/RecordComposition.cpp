#include "simulator/RecordComposition.h"

#include <cstdio>

#include "model/TextField.h"

namespace zemlix {

namespace {

std::string TwoDigits(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

std::string FourDigits(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d", n);
    return buf;
}

// Prefix and suffix bytes up to the first zero, at most 10 (a full slot has no terminator).
std::string AffixBytes(const uint8_t (&slot)[10]) { return TextFieldBytes(slot, sizeof slot); }

std::string FixedLength(const std::string& data, int length, int justify) {
    size_t l = static_cast<size_t>(length);
    if (data.size() >= l) return data.substr(0, l);
    size_t pad = l - data.size();
    switch (justify) {
    case 0: return data + std::string(pad, ' ');
    case 1: return std::string(pad, ' ') + data;
    case 2: return data + std::string(pad, '0');
    case 3: return std::string(pad, '0') + data;
    }
    // Another code justifies nothing: the data as it stands.
    return data;
}

}  // namespace

void AppendStamp(std::string& record, const FormRecord& form, const std::string& delimiters,
                 const LocalTime& now) {
    if (!record.empty()) record += delimiters;

    std::string dateSep = form.stampDateSepOn ? TextFieldBytes(form.stampDateSep, 2) : "";
    std::string year = form.stampYearDigits == 1 ? TwoDigits(now.year % 100) : FourDigits(now.year);
    struct Part {
        bool on;
        std::string text;
    };
    Part y{form.stampYear != 0, year}, m{form.stampMonth != 0, TwoDigits(now.month)},
        d{form.stampDay != 0, TwoDigits(now.day)};
    const Part* order[3] = {nullptr, nullptr, nullptr};
    switch (form.stampDateOrder) {
    case 0: order[0] = &y, order[1] = &m, order[2] = &d; break;
    case 1: order[0] = &m, order[1] = &d, order[2] = &y; break;
    case 2: order[0] = &d, order[1] = &m, order[2] = &y; break;
    default: break;  // no date
    }
    bool earlier = false;
    for (const Part* p : order) {
        if (!p || !p->on) continue;
        if (earlier) record += dateSep;
        record += p->text;
        earlier = true;
    }

    if (!record.empty() && form.stampSplit) record += delimiters;

    std::string timeSep = form.stampTimeSepOn ? TextFieldBytes(form.stampTimeSep, 2) : "";
    Part time[3] = {{form.stampHour != 0, TwoDigits(now.hour)},
                    {form.stampMinute != 0, TwoDigits(now.minute)},
                    {form.stampSecond != 0, TwoDigits(now.second)}};
    earlier = false;
    for (const Part& p : time) {
        if (!p.on) continue;
        if (earlier) record += timeSep;
        record += p.text;
        earlier = true;
    }
}

std::string ComposeRecord(const FormRecord& form, const std::array<std::string, 8>& values,
                          const TerminalSettings& settings, const LocalTime& now) {
    std::string delimiters;
    if (settings.delimiter1 != 0) delimiters += static_cast<char>(settings.delimiter1);
    if (settings.delimiter2 != 0) delimiters += static_cast<char>(settings.delimiter2);

    std::string record;
    if (form.stampPlacement == 1) AppendStamp(record, form, delimiters, now);

    int rowsConsidered = form.fontSize != 0 ? 4 : 8;
    for (int j = 0; j < rowsConsidered; ++j) {
        uint8_t type = form.rowType[j];
        if (type == kRowTypeNone || type >= kRowTypePrompt) continue;
        if (type == kRowTypeLookup && form.rowInitOn[j] == 0) continue;

        std::string data = type == kRowTypeFixedData
                               ? TextFieldBytes(form.rowPrompt[j], sizeof form.rowPrompt[j])
                               : values[j];
        for (int e = j + 1; e <= j + 3 && e < 8 && form.rowType[e] == kRowTypeExtension; ++e)
            data += values[e];

        if (!record.empty()) record += delimiters;
        if (form.rowPrefixOn[j]) record += AffixBytes(form.rowPrefix[j]);
        record += form.rowFixedLenOn[j] ? FixedLength(data, form.rowFixedLen[j], form.rowJustify[j])
                                        : data;
        if (form.rowSuffixOn[j]) record += AffixBytes(form.rowSuffix[j]);
    }

    if (form.stampPlacement == 2) AppendStamp(record, form, delimiters, now);
    return record;
}

}  // namespace zemlix
