/*
 * Builds the byte record of a completed form, and through the same path the list of fields that
 * record splits into. Compose writes the stamp, then the rows in order, and places it according to
 * stampPlacement: 1 puts it at the top, 2 at the bottom. Every piece goes through a Composition,
 * which puts the delimiter sequence before each field except the first non-empty one.
 * ComposeRecord runs it with the entered values and keeps only the bytes. ComposedFields runs it
 * with placeholder values and keeps only the field list.
 */
#include "simulator/RecordComposition.h"

#include <cstdio>
#include <utility>

#include "model/TextField.h"

namespace zemlix {

namespace {

// Zero-padded to at least two digits: 7 gives "07", and a value of 100 keeps all three digits.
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

// Data as long as `length` or longer is cut to its first `length` bytes, so a length of 0 always
// gives an empty field. Shorter data is padded by justify: 0 adds spaces after, 1 spaces before, 2
// zeros after, 3 zeros before. For example, "42" at length 5 with justify 3 gives "00042".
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

// The record as it grows. When `fields` is given, it notes where each field
// begins: after each delimiter sequence, and where the first bytes go into
// an empty record (no delimiter precedes the first field).
class Composition {
public:
    Composition(std::string delimiters, std::vector<RecordField>* fields)
        : delimiters_(std::move(delimiters)), fields_(fields) {}

    // The delimiter sequence before a new field, when something precedes it.
    void Delimit(RecordField field) {
        // Nothing is written or noted before the first bytes. Put notes the field that brings
        // them, so an empty leading field merges into the next one and leaves no delimiter.
        if (record_.empty()) return;
        record_ += delimiters_;
        Note(field);
    }
    void Put(const std::string& bytes, RecordField field) {
        // Only the first non-empty bytes of an empty record note a field. Later Puts extend the
        // field that the last Delimit noted.
        if (record_.empty() && !bytes.empty()) Note(field);
        record_ += bytes;
    }
    bool Empty() const { return record_.empty(); }
    std::string& Record() { return record_; }

private:
    void Note(RecordField field) {
        if (fields_) fields_->push_back(field);
    }
    std::string delimiters_;
    std::vector<RecordField>* fields_;
    std::string record_;
};

// Date parts follow stampDateOrder: 0 is year-month-day, 1 month-day-year, 2 day-month-year, and
// any other value gives no date. Time parts are hour, minute and second. Within each group the
// separator goes only between parts that are on, so with order 0 and month off the date is the
// year, the separator, then the day.
void AppendStamp(Composition& out, const FormRecord& form, const LocalTime& now) {
    const RecordField dateField{form.stampSplit ? RecordFieldKind::Date : RecordFieldKind::DateAndTime, -1};
    const RecordField timeField{form.stampSplit ? RecordFieldKind::Time : RecordFieldKind::DateAndTime, -1};
    out.Delimit(dateField);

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
        if (earlier) out.Put(dateSep, dateField);
        out.Put(p->text, dateField);
        earlier = true;
    }

    // Only a split stamp has a delimiter between date and time. Without the split, the time bytes
    // follow the date bytes directly.
    if (form.stampSplit) out.Delimit(timeField);

    std::string timeSep = form.stampTimeSepOn ? TextFieldBytes(form.stampTimeSep, 2) : "";
    Part time[3] = {{form.stampHour != 0, TwoDigits(now.hour)},
                    {form.stampMinute != 0, TwoDigits(now.minute)},
                    {form.stampSecond != 0, TwoDigits(now.second)}};
    earlier = false;
    for (const Part& p : time) {
        if (!p.on) continue;
        if (earlier) out.Put(timeSep, timeField);
        out.Put(p.text, timeField);
        earlier = true;
    }
}

void Compose(Composition& out, const FormRecord& form, const std::array<std::string, 8>& values,
             const LocalTime& now) {
    if (form.stampPlacement == 1) AppendStamp(out, form, now);

    // A fontSize other than 0 limits the fields to the first four rows.
    int rowsConsidered = form.fontSize != 0 ? 4 : 8;
    for (int j = 0; j < rowsConsidered; ++j) {
        uint8_t type = form.rowType[j];
        // Rows of type None or of type Prompt and above make no field, and a lookup row makes none
        // while rowInitOn is off.
        if (type == kRowTypeNone || type >= kRowTypePrompt) continue;
        if (type == kRowTypeLookup && form.rowInitOn[j] == 0) continue;

        std::string data = type == kRowTypeFixedData
                               ? TextFieldBytes(form.rowPrompt[j], sizeof form.rowPrompt[j])
                               : values[j];
        // Up to three Extension rows directly after row j add their values to its data.
        for (int e = j + 1; e <= j + 3 && e < 8 && form.rowType[e] == kRowTypeExtension; ++e)
            data += values[e];

        const RecordField field{RecordFieldKind::Row, j};
        out.Delimit(field);
        if (form.rowPrefixOn[j]) out.Put(AffixBytes(form.rowPrefix[j]), field);
        // Fixed length shapes only the data; the prefix and suffix go outside it, so a field can
        // be longer than rowFixedLen.
        out.Put(form.rowFixedLenOn[j] ? FixedLength(data, form.rowFixedLen[j], form.rowJustify[j]) : data, field);
        if (form.rowSuffixOn[j]) out.Put(AffixBytes(form.rowSuffix[j]), field);
    }

    if (form.stampPlacement == 2) AppendStamp(out, form, now);
}

}  // namespace

std::string DelimiterSequence(const TerminalSettings& settings) {
    std::string delimiters;
    if (settings.delimiter1 != 0) delimiters += static_cast<char>(settings.delimiter1);
    if (settings.delimiter2 != 0) delimiters += static_cast<char>(settings.delimiter2);
    return delimiters;
}

std::string ComposeRecord(const FormRecord& form, const std::array<std::string, 8>& values,
                          const TerminalSettings& settings, const LocalTime& now) {
    Composition out(DelimiterSequence(settings), nullptr);
    Compose(out, form, values, now);
    return std::move(out.Record());
}

// Fields still come out empty when a fixed length is 0 or a fixed text is empty.
std::vector<RecordField> ComposedFields(const FormRecord& form, const TerminalSettings& settings) {
    // Every row holds a value and every stamp part has its digits, so only
    // the form decides where the delimiters fall.
    std::array<std::string, 8> values;
    values.fill("x");
    std::vector<RecordField> fields;
    Composition out(DelimiterSequence(settings), &fields);
    Compose(out, form, values, LocalTime{2000, 1, 1, 0, 0, 0, 6});
    // Without delimiters several fields cannot be told apart in a line, so they become one Whole
    // field. A single field is kept, and a form that composes nothing gives an empty list.
    if (DelimiterSequence(settings).empty() && fields.size() > 1) return {RecordField{RecordFieldKind::Whole, -1}};
    return fields;
}

}  // namespace zemlix
