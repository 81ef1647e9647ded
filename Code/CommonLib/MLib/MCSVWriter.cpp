/*
 * Appends the fields of a record one by one to a string the caller owns, which must outlive the
 * writer; the last field gets a separator too.
 */
#include "MCSVWriter.h"

#include "MObjectFunction.h"

MCSVWriter::MCSVWriter(std::string& line, const std::string& separator)
    : MObjectFormat(true, true), mSeparator(separator), mLine(line)
{
}

MCSVWriter::~MCSVWriter() = default;

void MCSVWriter::AddFunction(MObjectFunction& function)
{
    uint64_t length = 0;
    bool terminated = false;
    const char* text = function.GetCharArray(length, terminated);
    mLine.append(text, length);
    mLine += mSeparator;
}
