// Walking and looking on the real game scene: the look side of the screen, the pitch limits, the look
// sensitivity, the pauses, the joystick's dimming, solid things and the reception viewpoint.
#include <cmath>

#include "PlayerSceneFixture.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UISystem.h"
#include "game/player/Etkilesim.h"
#include "game/player/ScriptVerbs.h"
#include "game/rooms/Performans.h"

using namespace playertest;

namespace {

constexpr float kW = 1280.0f, kH = 720.0f;

// Heading of a direction about the vertical, in degrees (0 along +Z, 90 along +X).
float Heading(const glm::vec3& v) {
    // x comes first and z second, the reverse of the usual order, so that (0, 0, 1) gives 0 and
    // (1, 0, 0) gives 90.
    return glm::degrees(std::atan2(v.x, v.z));
}
// The signed shortest turn, within 180 degrees either way. From 350 to 10 the plain difference is
// -340, and the remainder makes it 20.
float Turned(float from, float to) {
    return std::remainder(to - from, 360.0f);
}

// Adds to PlayerScene two readings the tests compare: which way the body faces, and how dim the
// joystick is.
class Movement : public PlayerScene {
protected:
    float HeadingNow() const { return Heading(body->transform().forward()); }
    // The first image stands for the whole joystick; at() throws if the list is empty, so a scene
    // without one fails the test.
    float JoyAlpha() const { return move->allJoyImage.at(0)->color.a; }
};

TEST_F(Movement, OnlyDragsThatStartRightOfFourTenthsTurnTheView) {
    std::string why;
    const glm::vec2 gear = *eng::UISystem::Get().LocateControl("AyarlarBTN", why);
    // With the default of 8 this is 0.1333 degrees, so a drag of 0.4 of the width, 512 pixels,
    // turns the view by about 68.3 degrees.
    const float perPixel = KameraKontrol::kDefaultSensitivity / 60.0f;  // degrees per pixel at 60 frames a second
    struct Case {
        const char* what;
        glm::vec2 from, to;
        float turn;
    };
    // Where the finger goes down decides, not where it travels: crossing the line does not start a
    // look, and a start exactly on the line belongs to the joystick side.
    const Case cases[] = {
        {"from the joystick side across the line", {0.3f * kW, 300}, {0.9f * kW, 300}, 0.0f},
        {"from the line itself", {0.4f * kW, 300}, {0.9f * kW, 300}, 0.0f},
        {"right of the line, to the right", {0.5f * kW, 300}, {0.9f * kW, 300}, 0.4f * kW * perPixel},
        {"right of the line, to the left", {0.9f * kW, 300}, {0.6f * kW, 300}, -0.3f * kW * perPixel},
        {"from a button on the look side", gear, gear - glm::vec2(300, 0), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The heading carries over from row to row, so the turn is measured against the value just
        // before the drag.
        const float before = HeadingNow();
        Drag(c.from, c.to);
        EXPECT_NEAR(Turned(before, HeadingNow()), c.turn, 0.01f);
    }
}

TEST_F(Movement, OneHandWalksWhileTheOtherLooks) {
    const glm::vec3 start = At();
    const float before = HeadingNow();
    // x = 200 lies left of the line at 512, so this finger drives the joystick and stays down
    // while a second one drags from x = 800.
    in().PushFingerDown(7, {200, 200});  // the joystick's hand
    engine->Step(kStep);
    in().PushFingerMove(7, {200, 300});
    Drag({800, 300}, {1000, 300}, 20, 8);
    // The second finger moves 200 pixels, which makes 26.67 degrees. The joystick finger must add
    // nothing to that.
    EXPECT_NEAR(Turned(before, HeadingNow()), 200 * KameraKontrol::kDefaultSensitivity / 60.0f, 0.01f);
    EXPECT_GT(glm::length(At() - start), 0.5f) << "the body walked meanwhile";
    in().PushFingerUp(7, {200, 300});
    engine->Step(kStep);
}

TEST_F(Movement, PitchStopsAtFiftyEitherWayAndGoesOnFromASetAngle) {
    // Up is negative. 600 pixels at 6 / 60 = 0.1 degrees each would make 60, so the pitch is cut
    // off at -50.
    Drag({900, 100}, {900, 700});  // up far
    EXPECT_FLOAT_EQ(kamera->xRotation, -KameraKontrol::kPitchLimit);
    // Euler angles may come back as 310 instead of -50; the remainder brings both to the same
    // value.
    EXPECT_NEAR(std::remainder(cam->transform().localEulerAngles().x, 360.0f), -50.0f, 1e-3f);
    Drag({900, 700}, {900, 100});
    // Two drags are needed: the first goes from -50 up to 10, and the second would reach 70 and
    // stops at 50.
    Drag({900, 700}, {900, 100});  // down far
    EXPECT_FLOAT_EQ(kamera->xRotation, KameraKontrol::kPitchLimit);

    // The setter has to update xRotation along with the camera. Otherwise the next drag would
    // start from the old 50 and jump, instead of going from -45 to -40.
    kamera->KameraninXAcisiniDegistir(-45.0f);
    engine->Advance(0.5f);
    EXPECT_NEAR(std::remainder(cam->transform().localEulerAngles().x, 360.0f), -45.0f, 1e-3f);
    Drag({900, 400}, {900, 350});  // down 50 pixels: 5 degrees at the pitch speed of 6
    EXPECT_NEAR(kamera->xRotation, -40.0f, 1e-3f);
}

TEST_F(Movement, FirstStartStoresEightAndTheSliderSetsTheSensitivity) {
    EXPECT_FLOAT_EQ(eng::Prefs::GetFloat(KameraKontrol::kLookSensitiveKey, -1), 8.0f);
    EXPECT_FLOAT_EQ(kamera->sagSolBakmaHizi, 8.0f);
    // The vertical speed is 2 below the horizontal one: 8 gives 6, 12 gives 10 and 2 gives 0.
    EXPECT_FLOAT_EQ(kamera->yukariAsagiBakmaHizi, 6.0f);
    eng::Slider* slider = kamera->ayarlarLookSlider.get();
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->value(), 8.0f);

    slider->SetValue(2.0f);  // as a drag of the slider does
    EXPECT_FLOAT_EQ(eng::Prefs::GetFloat(KameraKontrol::kLookSensitiveKey, -1), 2.0f);
    EXPECT_FLOAT_EQ(kamera->yukariAsagiBakmaHizi, 0.0f);
    const float before = HeadingNow();
    // 300 pixels sideways at 2 / 60 degrees turn the body by 10, while the 400 pixels upwards have
    // no effect because the vertical speed is 0.
    Drag({700, 200}, {1000, 600});
    EXPECT_FLOAT_EQ(kamera->xRotation, 0.0f) << "no vertical look at sensitivity 2";
    EXPECT_NEAR(Turned(before, HeadingNow()), 300 * 2.0f / 60.0f, 0.01f);
}

class MovementStoredSensitivity : public Movement {
protected:
    // The value must be stored before the scene loads, since the camera control picks it up as it
    // starts. A stored value has to win over the default of 8.
    void BeforeLoad() override { eng::Prefs::SetFloat(KameraKontrol::kLookSensitiveKey, 12.0f); }
};

TEST_F(MovementStoredSensitivity, LaterStartsUseTheStoredValue) {
    EXPECT_FLOAT_EQ(kamera->sagSolBakmaHizi, 12.0f);
    EXPECT_FLOAT_EQ(kamera->yukariAsagiBakmaHizi, 10.0f);
    EXPECT_FLOAT_EQ(kamera->ayarlarLookSlider->value(), 12.0f);
}

TEST_F(Movement, NothingMovesWhileSomethingElseHasThePlayer) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas below capture nothing; the bool turns
        // the pause on or off.
        void (*set)(Move&, KameraKontrol&, bool);
    };
    const Case cases[] = {
        {"a panel is open", [](Move&, KameraKontrol& k, bool on) { k.IsPNLAcik(on); }},
        {"at the reception computer", [](Move& m, KameraKontrol&, bool on) { m.isPCBakiliyor = on; }},
        {"at the bar cabinet", [](Move& m, KameraKontrol&, bool on) { m.isDolabaBakiliyor = on; }},
        {"at the order computer", [](Move& m, KameraKontrol&, bool on) { m.isSiparisVeriliyor = on; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        in().PushKey(eng::KeyCode::W, true);  // walking: the joystick dims
        // The joystick has to be dim before the pause begins, or the check that it keeps its last
        // look would prove nothing.
        engine->Advance(0.2f);
        c.set(*move, *kamera, true);
        // One step runs under the pause before the position and rotations are noted, so they are
        // compared with a body already at rest.
        engine->Step(kStep);
        const glm::vec3 at = At();
        const glm::quat facing = body->transform().rotation();
        const glm::quat pitch = cam->transform().localRotation();
        engine->Advance(0.3f);
        // W was still held for 0.3 seconds of the pause. Releasing it, dragging and pushing the
        // right stick then try the other inputs in turn.
        in().PushKey(eng::KeyCode::W, false);
        Drag({800, 300}, {1100, 500});
        in().SetStick(eng::Stick::Right, {1, 1});
        engine->Advance(0.3f);
        in().SetStick(eng::Stick::Right, {0, 0});
        // Exact equality is meant here and for both rotations: a paused player must not drift even
        // by a rounding error.
        EXPECT_EQ(At(), at);
        EXPECT_EQ(body->transform().rotation(), facing);
        EXPECT_EQ(cam->transform().localRotation(), pitch);
        EXPECT_FLOAT_EQ(JoyAlpha(), Move::kMovingAlpha) << "the joystick keeps its last look";
        c.set(*move, *kamera, false);
        // Once the pause ends with no key held, the joystick catches up and returns to its resting
        // look.
        engine->Advance(0.1f);
        EXPECT_FLOAT_EQ(JoyAlpha(), Move::kStillAlpha);
    }
}

TEST_F(Movement, TheJoystickDimsWhileWalkingAnyWay) {
    EXPECT_FLOAT_EQ(JoyAlpha(), Move::kStillAlpha);
    // Every direction has to dim the joystick, and isFlu has to follow it both on and off.
    for (eng::KeyCode k : {eng::KeyCode::W, eng::KeyCode::S, eng::KeyCode::A, eng::KeyCode::D}) {
        in().PushKey(k, true);
        engine->Advance(0.1f);
        EXPECT_FLOAT_EQ(JoyAlpha(), Move::kMovingAlpha);
        EXPECT_TRUE(move->isFlu);
        in().PushKey(k, false);
        engine->Advance(0.1f);
        EXPECT_FLOAT_EQ(JoyAlpha(), Move::kStillAlpha);
        EXPECT_FALSE(move->isFlu);
    }
    // The gamepad's right stick turns the view like a drag.
    const float before = HeadingNow();
    in().SetStick(eng::Stick::Right, {1, 0});
    // The exact rate of the stick is left open; a turn of more than 10 degrees in half a second
    // shows that it works and goes to the right.
    engine->Advance(0.5f);
    in().SetStick(eng::Stick::Right, {0, 0});
    EXPECT_GT(Turned(before, HeadingNow()), 10.0f);
}

TEST_F(Movement, SolidThingsStopTheBodyAndTheCameraStaysOutOfThem) {
    struct Case {
        const char* target;
        glm::vec3 start;
        float heading;
    };
    // Every start faces its target: heading 0 looks along +Z, 180 along -Z and 270 along -X.
    const Case cases[] = {
        {"Hotel/Lobby/Desk", {0.0f, 0.05f, 7.0f}, 0.0f},
        {"Hotel/Lobby/Plants/Plant_2", {-3.2f, 0.05f, 7.5f}, 0.0f},
        {"Hotel/People/Guest_Window", {6.5f, 0.05f, 4.0f}, 180.0f},
        {"Hotel/Lobby/Sofa", {-6.5f, 0.05f, 5.9f}, 270.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        body->transform().SetPosition(c.start);
        body->transform().SetEulerAngles({0, c.heading, 0});
        engine->Advance(0.1f);
        Hold(eng::KeyCode::W, 1.5f);
        EXPECT_GT(glm::length(At() - c.start), 0.5f) << "the body walked up to it";
        const scriptverbs::ObjectBox box = scriptverbs::BoxOf(*Named(c.target));
        const glm::vec3 d = cam->transform().position() - box.centre;
        // The offset is projected on the box's own axes and compared with half its sizes, so a
        // turned box is judged correctly. Height is ignored.
        const bool inside = std::abs(glm::dot(d, box.axisX)) < box.sizeX / 2 &&
                            std::abs(glm::dot(d, box.axisZ)) < box.sizeZ / 2;
        EXPECT_FALSE(inside) << "camera at " << d.x << ", " << d.z << " from the centre";
        // Positive while the centre is still in front. A body that had slipped through would get a
        // negative value.
        const float ahead = glm::dot(box.centre - At(), body->transform().forward());
        EXPECT_GT(ahead, 0.35f) << "the body stopped short of its centre";
    }
}

TEST_F(Movement, WallsAndAClosedDoorHoldTheBodyBack) {
    // West wall of the lobby at x = -10.
    body->transform().SetPosition({-7.0f, 0.05f, 3.0f});
    body->transform().SetEulerAngles({0, 270, 0});
    engine->Advance(0.1f);
    // Heading 270 leads along -X from x = -7. The body must end between -9.7 and -9, near the wall
    // but short of it.
    Hold(eng::KeyCode::W, 1.5f);
    EXPECT_GT(At().x, -10.0f + 0.3f);
    EXPECT_LT(At().x, -9.0f) << "it walked right up to the wall";

    // Room 1's door is closed (the room is locked): the player stays in the corridor.
    std::string error;
    ASSERT_TRUE(scriptverbs::GotoObject("Oda_1/Door", error)) << error;
    // Read from the placed door, so the limits below follow the scene if the door is moved.
    const float doorZ = scriptverbs::BoxOf(*Named("Oda_1/Door")).centre.z;
    Hold(eng::KeyCode::W, 1.5f);
    EXPECT_LT(At().z, doorZ - 0.3f);
    // The camera is held to its own, tighter limit, since it can sit further forward than the
    // body.
    EXPECT_LT(cam->transform().position().z, doorZ - 0.05f) << "the camera does not reach into the door";
}

TEST_F(Movement, TheReceptionComputerTakesTheViewAndGivesItBack) {
    UIKontrol* ui = eng::FindObjectOfType<UIKontrol>(/*includeInactive=*/true);
    ASSERT_NE(ui, nullptr);
    Drag({900, 300}, {1100, 300});  // turned away from the world's forward axis
    ui->PCPanelGoster();
    // Gives the move to the viewpoint time to finish; the position is compared after it, not along
    // the way.
    engine->Advance(1.1f);
    EXPECT_TRUE(kamera->isCheckIn);
    EXPECT_TRUE(move->isPCBakiliyor);
    const glm::vec3 spot = Named("ReceptionViewPoint")->transform().position();
    // Only x and z are compared, so the height of the body may differ from that of the viewpoint.
    EXPECT_NEAR(At().x, spot.x, 1e-3f);
    EXPECT_NEAR(At().z, spot.z, 1e-3f);
    EXPECT_NEAR(Heading(body->transform().forward()), 0.0f, 1e-3f);
    // The view looks 22 degrees down and the heading is 0 whatever the player faced before, here
    // after a drag to the side.
    EXPECT_NEAR(std::remainder(cam->transform().localEulerAngles().x, 360.0f), 22.0f, 1e-3f);
    const glm::quat before = body->transform().rotation();
    Drag({900, 300}, {1100, 500});
    EXPECT_EQ(body->transform().rotation(), before) << "no looking at the computer";
    Hold(eng::KeyCode::S, 0.3f);
    EXPECT_NEAR(At().z, spot.z, 1e-3f) << "nor walking";

    ui->PCPanelKapat();
    engine->Advance(0.5f);
    EXPECT_FALSE(kamera->isCheckIn);
    EXPECT_FALSE(move->isPCBakiliyor);
    // Closing does not bring back the heading from before the drag: the view ends level along +Z.
    // The stored pitch is 0 too, so the next drag starts from there without a jump.
    const glm::vec3 fwd = cam->transform().forward();
    EXPECT_NEAR(fwd.y, 0.0f, 1e-4f);
    EXPECT_NEAR(fwd.z, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(kamera->xRotation, 0.0f);
}

TEST_F(Movement, ZoneVolumesSwitchThePeopleInsideAndAround) {
    eng::GameObject* inside = Named("Hotel/People/Guest_Window");
    eng::GameObject* around = Named("Outside/Facilities/Pool/People/Person_0");
    Performans* perf = Performans::instance.get();
    ASSERT_NE(perf, nullptr) << "the scene has one";
    // Both lists are replaced by one person each, so the switching can be read from two objects.
    perf->allAiOteldeki = {inside};
    perf->cevreTelefon = {around};
    perf->TumCevrekiBinadakiAiKapat(true);  // what its start does, now with these lists
    perf->TumOtelIciAiAcKapat(false, false);
    EXPECT_FALSE(inside->activeSelf()) << "hidden at the start";

    body->transform().SetPosition({5.0f, 0.05f, -10.0f});  // out of the front door
    // The body was set down directly, so a few steps must run before the zones react. Outside, the
    // people around are shown and those in the hotel stay hidden; back in the lobby it is
    // reversed.
    engine->Advance(0.1f);
    EXPECT_FALSE(inside->activeSelf());
    EXPECT_TRUE(around->activeSelf());
    body->transform().SetPosition({0.0f, 0.05f, 5.0f});  // back in the lobby
    engine->Advance(0.1f);
    EXPECT_TRUE(inside->activeSelf());
    EXPECT_FALSE(around->activeSelf());

    // Stepping into a hall leaves the room the player was in.
    DataController* dc = DataController::instance.get();
    ASSERT_NE(dc, nullptr);
    // Room 0 is entered by hand and checked first, so the null after the corridor can come from
    // nothing but stepping into the hall.
    dc->IslemdekiOdayiAta(0);
    ASSERT_NE(dc->islemdekiOda, nullptr);
    body->transform().SetPosition({4.5f, 0.05f, 13.5f});  // the ground-floor corridor
    engine->Advance(0.1f);
    EXPECT_EQ(dc->islemdekiOda, nullptr);
}

}  // namespace

namespace {

TEST_F(Movement, LeavingTheBarCabinetViewReturnsThePlayerWhereItStood) {
    Etkilesim* e = body->GetComponent<Etkilesim>();
    if (!e) e = body->AddComponent<Etkilesim>();  // until targeting is part of the scene's data
    engine->Step(kStep);
    e->DolabaBak();  // no crate in hand: no view
    EXPECT_FALSE(e->dolaptanAyrilmaYeri.has_value());
    EXPECT_FALSE(move->isDolabaBakiliyor);

    // The view as DolabaBak enters it: the spot kept, walking stopped, the player at the viewpoint.
    body->transform().SetEulerAngles({0, 130, 0});
    const glm::vec3 stood = At();
    const glm::quat facing = body->transform().rotation();
    // The spot has to be kept before the body is moved to the viewpoint, as it is the place
    // DolabaBakma returns to.
    e->dolaptanAyrilmaYeri = Etkilesim::StandingSpot{stood, facing};
    move->isDolabaBakiliyor = true;
    body->transform().SetPositionAndRotation(Named("BarCabinetViewPoint")->transform().position(),
                                             Named("BarCabinetViewPoint")->transform().rotation());
    engine->Advance(0.2f);

    e->DolabaBakma();
    EXPECT_FALSE(move->isDolabaBakiliyor);
    engine->Advance(0.6f);
    EXPECT_NEAR(glm::length(At() - stood), 0.0f, 0.02f);
    // A rotation and its negated quaternion mean the same facing, hence the absolute value. 0.9999
    // allows about 1.6 degrees of difference.
    EXPECT_GT(std::abs(glm::dot(body->transform().rotation(), facing)), 0.9999f);
    // The kept spot is cleared once the player is back, so a leftover one cannot be mistaken for a
    // view still open.
    EXPECT_FALSE(e->dolaptanAyrilmaYeri.has_value());
    Hold(eng::KeyCode::W, 0.3f);
    EXPECT_GT(glm::length(At() - stood), 0.5f) << "and walks on from there";
}

}  // namespace
