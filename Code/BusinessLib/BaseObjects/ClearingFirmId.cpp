/*
 * Defines the clearing mask record from the field list in its header.
 */
#include "ClearingFirmId.h"

M_BUSINESS_RECORD_DEFINE(ClearingFirmId, BaseBusiness, CLEARINGFIRMID_FIELDS)
