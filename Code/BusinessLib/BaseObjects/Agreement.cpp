/*
 * Expands the agreement's field list into walks, equality and attribute table.
 */
#include "Agreement.h"

M_BUSINESS_RECORD_DEFINE(Agreement, BaseBusiness, AGREEMENT_FIELDS)
