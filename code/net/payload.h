#pragma once

// Turns messages into payloads and back. A message is a struct that names its type and lists its fields once, for both
// directions:
//
//     struct Beacon {
//         static constexpr auto kType = ToClient::Beacon;
//         int object = 0;
//         FixedVec3 position;
//
//         void fields(auto& io) { io.object(object).point(position); }
//     };
//
// Decoding checks the form alone: lengths, terminators and counts. Indices are the handler's to check.

#include "core/base/bounded_list.h"
#include "core/base/byte_reader.h"
#include "core/base/byte_writer.h"
#include "core/base/flags.h"
#include "net/message_types.h"

#include <algorithm>
#include <optional>

constexpr std::size_t kMaxPayload = 640;

// An object travels as its index in the whole object block.
constexpr int kNoObject = -1;

// The kinds of field, in terms of what the reader and the writer below each supply.
template <typename Io>
class PayloadFields {
public:
    // Any integer, enumerator, bool or Flags, at the given width on the wire.
    Io& u8(auto& value) { return io().template number<std::uint8_t>(value); }
    Io& i8(auto& value) { return io().template number<std::int8_t>(value); }
    Io& u16(auto& value) { return io().template number<std::uint16_t>(value); }
    Io& i16(auto& value) { return io().template number<std::int16_t>(value); }
    Io& u32(auto& value) { return io().template number<std::uint32_t>(value); }
    Io& i32(auto& value) { return io().template number<std::int32_t>(value); }

    Io& point(FixedVec3& point) { return i32(point.x).i32(point.y).i32(point.z); }

    // The upper bits alone: of an angle, or the whole units of a length.
    Io& upper16(std::int32_t& value) { return upperBits<std::uint16_t>(value, 16); }
    Io& upper8(std::int32_t& value) { return upperBits<std::uint8_t>(value, 24); }
    Io& upper16InWord(std::int32_t& value) { return upperBits<std::uint32_t>(value, 16); }

    Io& object(int& index) { return i16(index); }

    // An object as its index plus one, so that 0 is none.
    Io& link(int& index)
    {
        int link = index + 1;
        u16(link);
        index = link - 1;
        return io();
    }

    template <typename Wire>
    Io& each(auto& values)
    {
        for (auto& value : values)
            io().template number<Wire>(value);
        return io();
    }

    // A count of the given width, less `bias`, and then that many records.
    template <typename Wire, typename Record, std::size_t N>
    Io& list(BoundedList<Record, N>& records, int bias = 0)
    {
        int count = int(records.size()) - bias;
        io().template number<Wire>(count);
        if (count + bias < 0 || count + bias > int(N))
            return io().fail();
        while (int(records.size()) < count + bias)
            records.add({});
        for (Record& record : records)
            record.fields(io());
        return io();
    }

    // As list, but a count beyond the bound keeps the first records and reads on right after them.
    template <typename Wire, typename Record, std::size_t N>
    Io& firstOfList(BoundedList<Record, N>& records)
    {
        int count = int(records.size());
        io().template number<Wire>(count);
        if (count < 0)
            return io().fail();
        while (int(records.size()) < std::min(count, int(N)))
            records.add({});
        for (Record& record : records)
            record.fields(io());
        return io();
    }

    Io& padTo(std::size_t size) { return io().spare(size - io().position()); }

private:
    Io& io() { return static_cast<Io&>(*this); }

    template <typename Wire>
    Io& upperBits(std::int32_t& value, int shift)
    {
        std::uint32_t bits = std::uint32_t(value) >> shift;
        io().template number<Wire>(bits);
        value = std::int32_t(bits << shift);
        return io();
    }
};

class PayloadReader : public PayloadFields<PayloadReader> {
public:
    explicit PayloadReader(ByteSpan payload) : in(payload) {}

    template <typename Wire, typename T>
    PayloadReader& number(T& value)
    {
        // NOLINTNEXTLINE(bugprone-signed-char-misuse): a signed field comes back signed.
        value = T(Wire(sizeof(Wire) == 1 ? in.u8() : sizeof(Wire) == 2 ? in.u16() : in.u32()));
        return *this;
    }

    // Terminated. A longer text than the field holds is cut.
    template <std::size_t N>
    PayloadReader& text(FixedText<N>& text)
    {
        text = in.terminatedText();
        return *this;
    }

    // The span points into the payload.
    PayloadReader& bytes(ByteSpan& bytes, std::size_t size)
    {
        bytes = in.bytes(size);
        return *this;
    }

    PayloadReader& rest(ByteSpan& tail) { return bytes(tail, in.remaining()); }

    // Records up to the end of the payload.
    template <typename Record, std::size_t N>
    PayloadReader& rest(BoundedList<Record, N>& records)
    {
        for (Record record; !in.atEnd() && !records.full(); records.add(record))
            record.fields(*this);
        return *this;
    }

    PayloadReader& spare(std::size_t size)
    {
        in.skip(size);
        return *this;
    }

    PayloadReader& fail()
    {
        in.fail();
        return *this;
    }

    std::size_t position() const { return in.position(); }
    bool fitsExactly() const { return in.ok() && in.atEnd(); }

private:
    ByteReader in;
};

class PayloadWriter : public PayloadFields<PayloadWriter> {
public:
    PayloadWriter() = default;
    PayloadWriter(const PayloadWriter&) = delete;

    template <typename Message>
    explicit PayloadWriter(Message message)
    {
        message.fields(*this);
    }

    template <typename Wire, typename T>
    PayloadWriter& number(const T& value)
    {
        Wire wire;
        if constexpr (requires { value.bits; })
            wire = Wire(value.bits);
        else
            wire = Wire(value);

        if constexpr (sizeof(Wire) == 1)
            out.u8(std::uint8_t(wire));
        else if constexpr (sizeof(Wire) == 2)
            out.u16(std::uint16_t(wire));
        else
            out.u32(std::uint32_t(wire));
        return *this;
    }

    PayloadWriter& text(std::string_view text)
    {
        out.terminatedText(text);
        return *this;
    }

    PayloadWriter& bytes(ByteSpan bytes, std::size_t size) { return bytes.size() == size ? rest(bytes) : fail(); }

    PayloadWriter& rest(ByteSpan tail)
    {
        out.bytes(tail);
        return *this;
    }

    template <typename Record, std::size_t N>
    PayloadWriter& rest(BoundedList<Record, N>& records)
    {
        for (Record& record : records)
            record.fields(*this);
        return *this;
    }

    PayloadWriter& spare(std::size_t size)
    {
        out.zeros(size);
        return *this;
    }

    PayloadWriter& fail() { return spare(kMaxPayload + 1); }
    std::size_t position() const { return out.size(); }

    // Nothing when the message does not fit.
    std::optional<ByteSpan> payload() const { return out.ok() ? std::optional(out.written()) : std::nullopt; }

private:
    std::array<std::byte, kMaxPayload> buffer;
    ByteWriter out{buffer};
};

// Nothing when the payload is too short or too long for the message.
template <typename Message>
std::optional<Message> net_Decode(ByteSpan payload)
{
    PayloadReader in(payload);
    Message message{};
    message.fields(in);
    return in.fitsExactly() ? std::optional(message) : std::nullopt;
}
