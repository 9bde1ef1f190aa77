/*
 * Decides for three markers whether each is shown and where it points. Refresh makes the whole
 * decision, once in Start and then from the endless Watch routine, and Point applies it to a
 * marker. The queue and the receptionist are cached and searched for again while their references
 * are empty.
 */
#include "game/markers/GuidanceMarkers.h"

#include "content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/guests/MusteriKontrol.h"
#include "game/markers/KosedeIcon.h"
#include "game/rooms/Oda.h"
#include "game/staff/YardimciAi.h"
#include "game/state/DataController.h"
#include "game/ui/TutorialKontrol.h"

int32_t GuidanceMarkers::RoomToPoint(const DataController& dc) {
    // The player's room is recognised by its address in allOda, so the loop must not copy the
    // rooms.
    for (const ODA& r : dc.allOda)
        if (r.odaKirli && !r.OdadaTemizlikciVar() && &r != dc.islemdekiOda) return r.odaID;
    return -1;
}

// Follows the names as a nested chain and stops at the first one missing: a room with a hinge but
// no Door below it returns the hinge.
eng::GameObject* GuidanceMarkers::DoorOf(Oda& oda) {
    eng::Transform* t = &oda.transform();
    for (const char* part : {"DoorHinge", "Door", "Number"}) {
        eng::Transform* c = t->Find(part);
        if (!c) break;
        t = c;
    }
    return t->gameObject();
}

void GuidanceMarkers::Start() {
    Refresh();
    StartRoutine(Watch());
}

eng::Routine GuidanceMarkers::Watch() {
    for (;;) {
        co_await eng::Wait(kBakmaAraligi);
        Refresh();
    }
}

// A null target hides the marker and leaves its old target in place. SetActive is called just on a
// change, not at every check.
void GuidanceMarkers::Point(const eng::Ref<KosedeIcon>& marker, eng::GameObject* target) {
    KosedeIcon* m = marker.get();
    if (!m) return;
    if (target) m->target = target;
    if (m->gameObject()->activeSelf() != (target != nullptr)) m->gameObject()->SetActive(target != nullptr);
}

void GuidanceMarkers::Refresh() {
    // During the tutorial each step points at its own goal; standing markers beside it would compete.
    if (const TutorialKontrol* t = TutorialKontrol::instance.get(); t && !t->TutorialBittiMi()) {
        for (const auto* m : {&truck, &dirtyRoom, &reception}) Point(*m, nullptr);
        return;
    }
    Point(truck, readyTruck_.get());

    // Stays null, which hides the marker, when no room qualifies or the room has no object.
    eng::GameObject* door = nullptr;
    if (DataController* dc = DataController::instance.get()) {
        const int32_t id = RoomToPoint(*dc);
        if (id >= 0 && static_cast<size_t>(id) < dc->allOdaOBJ.size())
            if (Oda* oda = dc->allOdaOBJ[static_cast<size_t>(id)].get()) door = DoorOf(*oda);
    }
    Point(dirtyRoom, door);

    if (!queue_) queue_ = eng::FindObjectOfType<MusteriKontrol>();
    // A hotel without a receptionist repeats this search at each check, so one who appears later
    // is picked up.
    if (!receptionist_)
        for (YardimciAi* y : eng::FindObjectsOfType<YardimciAi>())
            if (y->yardimciTuru == Yardimci::receptionist) receptionist_ = y;
    const MusteriKontrol* q = queue_.get();
    const YardimciAi* r = receptionist_.get();
    // While the receptionist works the player cannot use the computer, so there is nothing to point at.
    const bool waits = q && q->SiradakiGeldiMi() && !(r && !r->IsIdle());
    Point(reception, waits ? receptionDesk.get() : nullptr);
}

REGISTER_COMPONENT(GuidanceMarkers, [](auto& f) {
    f.Field("truck", &GuidanceMarkers::truck);
    f.Field("dirtyRoom", &GuidanceMarkers::dirtyRoom);
    f.Field("reception", &GuidanceMarkers::reception);
    f.Field("receptionDesk", &GuidanceMarkers::receptionDesk);
});
