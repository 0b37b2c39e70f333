/*
 * Resets lookup layouts and derives a delimited layout's line length and field offsets from the
 * field lengths. Whether a record is configured is judged from lineLength and fieldCount.
 */
#include "model/LookupRecord.h"

namespace zemlix {

void ResetLookupRecord(LookupRecord& lookup) {
    lookup.lineLength = 0;
    lookup.fieldCount = 0;
    lookup.keyField = 0;
    for (int k = 0; k < kLookupFields; ++k) {
        lookup.fieldOffset[k] = 1;
        lookup.fieldLength[k] = 0;
    }
    lookup.delimiter = 0;
    lookup.sendToPc = 1;
    lookup.notFoundAction = 0;
}

void ComputeDelimitedLayout(LookupRecord& lookup) {
    if (lookup.delimiter == 0) return;
    // A count above 8 read from a file is taken as 8: there are only eight fields.
    const int n = lookup.fieldCount < kLookupFields ? lookup.fieldCount : kLookupFields;
    int sum = 0;
    for (int k = 0; k < n; ++k) sum += lookup.fieldLength[k];
    // With lengths 5, 3 and 4, the sum is 12 and the line is 12 + 2 delimiters = 14. The offsets
    // are 1, 7 and 11.
    lookup.lineLength = static_cast<uint8_t>(sum + n - 1);
    lookup.fieldOffset[0] = 1;
    for (int k = 1; k < n; ++k) {
        lookup.fieldOffset[k] = static_cast<uint8_t>(lookup.fieldOffset[k - 1] + lookup.fieldLength[k - 1] + 1);
    }
}

bool LookupRecordConfigured(const LookupRecord& lookup) { return lookup.lineLength != 0 && lookup.fieldCount != 0; }

bool LookupConfigured(const LookupRecord (&lookups)[kLookupCount]) { return LookupRecordConfigured(lookups[0]); }

}  // namespace zemlix
