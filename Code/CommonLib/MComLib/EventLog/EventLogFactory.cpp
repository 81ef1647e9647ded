/*
 * Instantiates the factory for both file handlers, sixteen log classes each.
 */
#include "EventLogFactory.h"

template std::unique_ptr<MEventLog>
EventLogFactory::DetectIoLayer<TEventLogFileHandler<true>>(const EventLogSettings&);
template std::unique_ptr<MEventLog>
EventLogFactory::DetectIoLayer<TEventLogFileHandler<false>>(const EventLogSettings&);
