#include "TrdInstrument.h"

#include <iterator>

namespace
{
M_TRD_TAG_TABLE(TrdInstrument, TRDINSTRUMENT_FIELDS)

// 122 attributes, eight of them untagged; no tag occurs twice or repeats a header tag.
static_assert(std::size(TrdInstrumentTags) == 122);
static_assert(TrdTagTable::Count(TrdInstrumentTags) == 114);
static_assert(TrdTagTable::Distinct(TrdInstrumentTags, TrdBaseObject::msTags));
} // namespace

M_TRD_DEFINE_RECORD(TrdInstrument, TRDINSTRUMENT_FIELDS, MTObjectClassFunctionWithLength)

const TrdInstType2ClassModel& DrexInstType2ClassModel()
{
    static const TrdInstType2ClassModel table(TypeClassModel(static_cast<unsigned char>(0)), // All
                                              {
                                                  {'E', 5}, // Equity
                                                  {'F', 1}, // Future
                                                  {'I', 8}, // Index
                                                  {'S', 4}, // Strategy
                                                  {'X', 2}, // EquityOption
                                                  {'Y', 3}, // FutureOption
                                                  {'O', 2}, // Option: EquityOption
                                                  {'Z', 7}, // SponsoredOption
                                              });
    return table;
}
