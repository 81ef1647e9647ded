/*
 * Defines the firm record from the field list its header declares.
 */
#include "Firm.h"

M_BUSINESS_RECORD_DEFINE(Firm, BaseBusiness, FIRM_FIELDS)
