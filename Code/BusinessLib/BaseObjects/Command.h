#pragma once

// Empty common base of the business records and the clearing commands: no fields, no
// virtual operations.
class Command
{
};
