#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TaggedObject.h"
#include "engine/routine/Routine.h"

class DataController;
class KosedeIcon;
class MusteriKontrol;
class Oda;
class YardimciAi;

// Shows the hotel's standing guidance markers while what they point at needs the player, and hides them
// otherwise: the delivery truck while its order waits to be unloaded, the door of the first dirty room
// that nobody is cleaning, the reception computer while a guest waits there and no receptionist serves.
class GuidanceMarkers final : public eng::Component {
public:
    static constexpr float kBakmaAraligi = 0.25f;  // seconds between checks; a marker need not be quicker

    eng::Ref<KosedeIcon> truck;
    eng::Ref<KosedeIcon> dirtyRoom;
    eng::Ref<KosedeIcon> reception;
    eng::Ref<eng::GameObject> receptionDesk;  // what the reception marker points at

    void Start() override;
    bool wantsUpdate() const override { return false; }

    // The first dirty room, in id order, that the cleaner has not taken and the player is not in; -1 if none.
    static int32_t RoomToPoint(const DataController& dc);
    // The room's door plate, where a marker for the room points (the room object when it has none).
    static eng::GameObject* DoorOf(Oda& oda);

    // One check, at once (the routine does one every kBakmaAraligi seconds).
    void Refresh();

private:
    eng::Routine Watch();
    static void Point(const eng::Ref<KosedeIcon>& marker, eng::GameObject* target);

    eng::TaggedObject readyTruck_{"Kamyon"};
    eng::Ref<MusteriKontrol> queue_;
    eng::Ref<YardimciAi> receptionist_;
};
