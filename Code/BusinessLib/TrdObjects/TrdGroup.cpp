#include "TrdGroup.h"

#include <iterator>

namespace
{
M_TRD_TAG_TABLE(TrdGroup, TRDGROUP_FIELDS)

// 106 attributes, six of them untagged, the hundred tags all different.
static_assert(std::size(TrdGroupTags) == 106);
static_assert(TrdTagTable::Count(TrdGroupTags) == 100);
static_assert(TrdTagTable::Distinct(TrdGroupTags, TrdBaseObject::msTags));
} // namespace

M_TRD_DEFINE_RECORD(TrdGroup, TRDGROUP_FIELDS, MTObjectClassFunctionWithLength)
