/*
 * Links riders to seats and mounted guns across the network. The use key picks the nearest point
 * and sends a request; the host checks it, links its own objects and only then announces the
 * result, which clients apply through the same linkOf and attach or detach. A seat link lives in
 * both objects, as the rider's mountedObject and seatPoint and the carrier's user, which are set
 * and cleared together. Guns are handed on to the simulation link.
 */
#include "world/attach.h"

#include "core/base/strings.h"
#include "net/client/requests.h"
#include "net/server/seats.h"
#include "net/server/sending.h"
#include "world/geometry.h"
#include "world/model_points.h"
#include "world/object_store.h"
#include "world/session.h"
#include "world/sim_link.h"

namespace {

constexpr Fixed kUseReach = fixed_FromUnits(2);

struct Link {
    WorldObject& rider;
    WorldObject& carrier;
    int point;
    AttachKind kind;
};

// Objects travel as indices, since a pointer means nothing on another machine. linkOf turns them
// back.
template <auto Type>
AttachMessage<Type> messageOf(const WorldObject& rider, const WorldObject& carrier, AttachKind kind, int point)
{
    return {obj_IndexOf(&rider), obj_IndexOf(&carrier), point, kind};
}

// Link holds references, so both objects must be found before one is made. Also refuses a rider
// that is its own carrier, and any kind but seat and gun.
std::optional<Link> linkOf(const auto& message)
{
    WorldObject* rider = obj_AtIndex(message.rider);
    WorldObject* carrier = obj_AtIndex(message.carrier);
    if (!rider || !carrier || rider == carrier || (message.kind != AttachKind::Seat && message.kind != AttachKind::Gun))
        return std::nullopt;
    return Link{*rider, *carrier, message.point, message.kind};
}

// Numbers count from 1: a model with four points accepts 1 to 4, and 1 is points[0]. A seatPoint
// of 0, as left by a detach, gives null.
const ModelUserPoint* pointOf(const WorldObject& carrier, int number)
{
    const ModelObject* model = carrier.model;
    return model && number >= 1 && number <= std::ssize(model->points) ? &model->points[number - 1] : nullptr;
}

bool attach(const Link& link)
{
    // The point must exist for a gun too, although attachToGun is not told which one it is.
    if (!link.rider.inUse() || !pointOf(link.carrier, link.point))
        return false;
    if (link.kind == AttachKind::Seat)
        return obj_AttachCarried(link.rider, link.carrier, link.point);
    return obj_HasAttribute(link.carrier, ItemAttribute::EmplacedWeapon) &&
           simlink_Sim().attachToGun(link.rider, link.carrier);
}

bool detach(const Link& link)
{
    return link.kind == AttachKind::Seat ? obj_DetachCarried(link.rider, link.carrier)
                                         : simlink_Sim().detachFromGun(link.rider, link.carrier);
}

template <ToClient Type>
void announce(const Link& link)
{
    server_SendToPlayers(kEveryoneInGame, messageOf<Type>(link.rider, link.carrier, link.kind, link.point));
}

// None and nothing differ: an "attach" point takes part in the search for the nearest, while a
// point with any other unknown name is passed over.
std::optional<AttachKind> kindOfPoint(std::string_view name)
{
    if (str_EqualNoCase(name, "attach"))
        return AttachKind::None;
    if (str_EqualNoCase(name, "control"))
        return AttachKind::Seat;
    if (str_EqualNoCase(name, "UseGun"))
        return AttachKind::Gun;
    return std::nullopt;
}

} // namespace

AttachKind attach_KindOf(const WorldObject& carrier)
{
    // Tested first, so a carrier with both attributes is a gun.
    if (obj_HasAttribute(carrier, ItemAttribute::EmplacedWeapon))
        return AttachKind::Gun;
    return obj_HasAttribute(carrier, ItemAttribute::PlayerControl) ? AttachKind::Seat : AttachKind::None;
}

bool attach_UseGunAction(WorldObject& player)
{
    std::optional<Link> nearest;
    // One more than the reach, because the comparison below is strict: a point at exactly two
    // units still counts.
    Fixed nearestDistance = kUseReach + 1;
    for (WorldObject* carrier : player.neighbours) {
        // A carrier in use is left out, so a free one further off can still be chosen.
        if (!carrier->item || carrier->user || !carrier->model)
            continue;
        const ModelObject& model = *carrier->model;
        for (int i = 0; i < std::ssize(model.points); ++i) {
            const std::optional<AttachKind> kind = kindOfPoint(model.points[i].name);
            if (!kind)
                continue;
            const FixedMatrix place =
                model_GetAttachMatrix(obj_UpdateMatrix(*carrier), *carrier, model.points[i], model);
            const Fixed distance = geo_Length(place.translation - player.pose.position);
            if (distance < nearestDistance) {
                nearestDistance = distance;
                // Link has reference members and cannot be assigned, so the optional is filled
                // anew each time. The index becomes a 1-based number here.
                nearest.emplace(Link{player, *carrier, i + 1, *kind});
            }
        }
    }
    // For a point of kind None this sends nothing, yet the key still counts as used.
    if (nearest)
        attach_SendAttach(player, nearest->carrier, nearest->kind, nearest->point);
    return nearest.has_value();
}

void attach_SendAttach(const WorldObject& rider, const WorldObject& carrier, AttachKind kind, int point)
{
    if (kind != AttachKind::None)
        client_SendMessage(messageOf<ToServer::Attach>(rider, carrier, kind, point), net_RepeatedFor());
}

void attach_SendDetach(const WorldObject& rider, const WorldObject& carrier, AttachKind kind)
{
    if (kind == AttachKind::Gun)
        client_SendMessage(messageOf<ToServer::Detach>(rider, carrier, kind, 0), net_RepeatedFor());
}

void attach_BroadcastDetach(WorldObject& rider, WorldObject& carrier, AttachKind kind)
{
    if (!net_Session.hosting || kind == AttachKind::None)
        return;
    // Point 0 will do, as detaching never looks at it. The announcement goes out even if the host
    // found nothing to undo.
    const Link link{rider, carrier, 0, kind};
    detach(link);
    announce<ToClient::Detach>(link);
}

void attach_HandleAttachRequest(PlayerSlot& sender, const AttachMessage<ToServer::Attach>& message)
{
    const std::optional<Link> link = linkOf(message);
    // A player can only seat its own object, and only while that is not mounted. Nothing is
    // announced when attach refuses.
    if (link && &link->rider == sender.object && !link->rider.mountedObject && attach(*link))
        announce<ToClient::Attach>(*link);
}

// The host's own seat also asks on behalf of others, when it enforces the rules.
void attach_HandleDetachRequest(PlayerSlot& sender, const AttachMessage<ToServer::Detach>& message)
{
    const std::optional<Link> link = linkOf(message);
    if (link && (&link->rider == sender.object || sender.isHost) && detach(*link))
        announce<ToClient::Detach>(*link);
}

// A seat message that arrives twice does no harm: the carrier has a user by then, so the second
// changes nothing.
void attach_HandleAttached(const AttachMessage<ToClient::Attach>& message)
{
    if (const std::optional<Link> link = linkOf(message))
        attach(*link);
}

void attach_HandleDetached(const AttachMessage<ToClient::Detach>& message)
{
    if (const std::optional<Link> link = linkOf(message))
        detach(*link);
}

// Does not test whether the rider already sits elsewhere; the host does that before it attaches.
bool obj_AttachCarried(WorldObject& rider, WorldObject& carrier, int point)
{
    if (carrier.user || !obj_HasAttribute(carrier, ItemAttribute::PlayerControl))
        return false;
    rider.mountedObject = &carrier;
    rider.seatPoint = std::uint8_t(point);
    carrier.user = &rider;
    return true;
}

bool obj_DetachCarried(WorldObject& rider, WorldObject& carrier)
{
    // Both sides must name each other. A late detach for a carrier that the rider has already left
    // thus cannot break its newer link.
    if (rider.mountedObject != &carrier || carrier.user != &rider)
        return false;
    rider.mountedObject = nullptr;
    rider.seatPoint = 0;
    carrier.user = nullptr;
    return true;
}

void obj_FollowCarrier(WorldObject& rider, WorldObject& carrier)
{
    const ModelUserPoint* point = pointOf(carrier, rider.seatPoint);
    // A point that was found also proves that the carrier has a model, which the next step relies
    // on.
    if (!point || rider.has(ObjectFlag::Dead))
        return;
    const PosAngles seat = model_GetNodeTransform(obj_UpdateMatrix(carrier), nullptr, carrier, *point, *carrier.model);
    rider.pose.position = seat.position;
    rider.pose.roll = seat.roll;
}
