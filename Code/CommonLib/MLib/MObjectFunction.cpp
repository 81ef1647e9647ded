/*
 * Defines the defaulted virtual destructors of the two function base classes.
 */
#include "MObjectFunction.h"
#include "MStaticFunction.h"

MObjectFunction::~MObjectFunction() = default;
MStaticFunction::~MStaticFunction() = default;
