// Event: u32 flags, u32 first condition, u32 first action, i16 re-arm countdown and delay, i16 fire countdown and
// delay, u8 fired, i8 condition count, i8 action count, a spare byte. Condition: u32 flags, category, test, three i32
// arguments, 8 spare bytes. Action: 4 spare bytes, u32 kind, sub-kind, five i32 arguments.

#include "world/trigger_records.h"

TrigEvent trig_ReadEvent(ByteReader& in)
{
    ByteReader record = in.record(kTrigEventSize);
    return {Flags<TrigEventFlag>(record.u32()),
            record.u32(),
            record.u32(),
            record.i16(),
            record.i16(),
            record.i16(),
            record.i16(),
            record.u8() != 0,
            record.i8(),
            record.i8()};
}

TrigCondition trig_ReadCondition(ByteReader& in)
{
    ByteReader record = in.record(kTrigConditionSize);
    return {Flags<TrigConditionFlag>(record.u32()),
            TrigCategory(record.i32()),
            TrigTest(record.i32()),
            record.i32(),
            record.i32(),
            record.i32()};
}

TrigAction trig_ReadAction(ByteReader& in)
{
    in.skip(4);
    return {TrigActionKind(in.i32()), in.i32(), in.i32(), in.i32(), in.i32(), in.i32(), in.i32()};
}

void trig_WriteRecord(ByteWriter& out, const TrigEvent& event)
{
    for (std::uint32_t word : {event.flags.bits, event.firstCondition, event.firstAction})
        out.u32(word);
    for (std::int16_t time : {event.rearmCountdown, event.rearmDelay, event.fireCountdown, event.fireDelay})
        out.i16(time);
    out.u8(event.fired);
    out.i8(event.conditionCount);
    out.i8(event.actionCount);
    out.zeros(1);
}

void trig_WriteRecord(ByteWriter& out, const TrigCondition& condition)
{
    out.u32(condition.flags.bits);
    for (int word :
         {int(condition.category), int(condition.test), condition.argument1, condition.argument2, condition.argument3})
        out.i32(word);
    out.zeros(8);
}

void trig_WriteRecord(ByteWriter& out, const TrigAction& action)
{
    for (int word : {0, int(action.kind), action.subKind, action.argument1, action.argument2, action.argument3,
                     action.argument4, action.argument5})
        out.i32(word);
}
