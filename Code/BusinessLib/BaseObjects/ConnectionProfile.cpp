/*
 * Defines the connection profile record from its header's field list.
 */
#include "ConnectionProfile.h"

M_BUSINESS_RECORD_DEFINE(ConnectionProfile, BaseBusiness, CONNECTIONPROFILE_FIELDS)
