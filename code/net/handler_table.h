#pragma once

// Binds message types to the functions that handle them. A row is made from the function alone, whose last parameter
// names the message:
//
//     void onMute(PlayerSlot& sender, const to_server::Mute& message);
//     constexpr NetHandlerRow<PlayerSlot&> kRows[] = {net_Handler<onMute>, ...};

#include "net/payload.h"

template <typename... Context>
struct NetHandlerRow {
    std::uint8_t type;
    void (*handle)(Context..., ByteSpan payload); // Ignores a payload that does not decode.
};

template <auto Function, typename Message>
constexpr NetHandlerRow<> net_RowOf(void (*)(const Message&))
{
    return {std::uint8_t(Message::kType), [](ByteSpan payload) {
                if (const std::optional<Message> message = net_Decode<Message>(payload))
                    Function(*message);
            }};
}

template <auto Function, typename Sender, typename Message>
constexpr NetHandlerRow<Sender&> net_RowOf(void (*)(Sender&, const Message&))
{
    return {std::uint8_t(Message::kType), [](Sender& sender, ByteSpan payload) {
                if (const std::optional<Message> message = net_Decode<Message>(payload))
                    Function(sender, *message);
            }};
}

template <auto Function>
constexpr auto net_Handler = net_RowOf<Function>(Function);

template <typename... Context>
using NetHandlerTable = std::array<const NetHandlerRow<Context...>*, UINT8_MAX + 1>;

// Adds rows, which must outlive the table. An empty table handles nothing.
template <typename Row>
void net_BuildHandlerTable(std::array<const Row*, UINT8_MAX + 1>& table,
                           std::type_identity_t<std::span<const Row>> rows)
{
    for (const Row& row : rows)
        table[row.type] = &row;
}

template <typename Row>
const Row* net_FindHandler(const std::array<const Row*, UINT8_MAX + 1>& table, std::uint8_t type)
{
    return table[type];
}
