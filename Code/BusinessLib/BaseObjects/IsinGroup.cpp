/*
 * Expands the header's ISINGROUP_FIELDS list into IsinGroup's out-of-line record definitions.
 */
#include "IsinGroup.h"

M_BUSINESS_RECORD_DEFINE(IsinGroup, BaseBusiness, ISINGROUP_FIELDS)
