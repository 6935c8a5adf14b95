#pragma once

// The records of the trigger tables, as mission files and saved games hold them.

#include "core/base/byte_reader.h"
#include "core/base/byte_writer.h"
#include "world/trigger_tables.h"

constexpr std::size_t kTrigEventSize = 24;
constexpr std::size_t kTrigConditionSize = 32;
constexpr std::size_t kTrigActionSize = 32;

TrigEvent trig_ReadEvent(ByteReader& in);
TrigCondition trig_ReadCondition(ByteReader& in);
TrigAction trig_ReadAction(ByteReader& in);

void trig_WriteRecord(ByteWriter& out, const TrigEvent& event);
void trig_WriteRecord(ByteWriter& out, const TrigCondition& condition);
void trig_WriteRecord(ByteWriter& out, const TrigAction& action);
