#pragma once

// The events that move a cinematic's cameras and dissolve from one to another.

#include "mission/cinematic/timeline.h"

struct WorldObject;

enum class CineCurve { Linear = 0, EaseOut = 1, EaseIn = 2, Shaped = 3 }; // Any other keeps the camera where it is.

struct CinePath {
    int camera = kGameCamera;
    CineCameraRecord from;
    CineCameraRecord to;
    Fixed fieldOfView = kCineFieldOfView;
    CineCurve curve = CineCurve::Linear;
    float shape = 0; // For a shaped curve: 0 starts slowly, 1 ends slowly, and a half is even.
};

struct CineMoveCamera;
struct CineLookaheadCamera;
struct CineEditFade;
struct CineMoveObject;

void cine_MoveCameraStart();
void cine_MoveCameraUpdate(CineMoveCamera& move);
void cine_LookaheadCameraUpdate(CineLookaheadCamera& ahead);
void cine_EditFadeStart(CineEditFade& fade);
void cine_EditFadeUpdate(CineEditFade& fade);
void cine_EditFadeDraw();
void cine_EditFadeEnd(const CineEditFade& fade);
void cine_MoveObjectUpdate(CineMoveObject& move);

std::string cine_WriteMoveCamera(const CineMoveCamera& move);
std::string cine_WriteEditFade(const CineEditFade& fade);
std::string cine_WriteMoveObject(const CineMoveObject& move);

struct CineMoveCamera : CineEvent {
    CineType type() const override { return CineType::MoveCamera; }
    void begin() override { cine_MoveCameraStart(); }
    void update() override { cine_MoveCameraUpdate(*this); }
    std::string write() const override { return cine_WriteMoveCamera(*this); }

    CinePath path;
    CineCameraRecord current;
    const WorldObject* lookAt = nullptr;
    bool followsHeight = false; // The path creeps to just below what it looks at.
};

// Runs a move's path ahead of it.
struct CineLookaheadCamera : CineEvent {
    CineType type() const override { return CineType::LookaheadCamera; }
    void update() override { cine_LookaheadCameraUpdate(*this); }

    CinePath path;
    CineCameraRecord current;
    int clippedTicks = 0; // Of its span, before the cinematic began.
};

struct CineEditFade : CineEvent {
    CineType type() const override { return CineType::EditFade; }
    void begin() override { cine_EditFadeStart(*this); }
    void update() override { cine_EditFadeUpdate(*this); }
    void draw() const override { cine_EditFadeDraw(); }
    void finish() override { cine_EditFadeEnd(*this); }
    std::string write() const override { return cine_WriteEditFade(*this); }

    int fromCamera = kGameCamera;
    int toCamera = kGameCamera;
    float previousProgress = 0;
};

// Scripts may hold these, but no object follows them.
struct CineMoveObject : CineEvent {
    CineType type() const override { return CineType::MoveObject; }
    void update() override { cine_MoveObjectUpdate(*this); }
    std::string write() const override { return cine_WriteMoveObject(*this); }

    int serialNumber = 0;
    CineCameraRecord from;
    CineCameraRecord to;
    CineCameraRecord current;
};

CineMoveCamera& cine_NewMoveCamera(int start, int duration, const CinePath& path);
void cine_NewLookaheadCamera(int start, int duration, const CinePath& path);
void cine_NewEditFade(int start, int duration, int fromCamera, int toCamera);

// The camera's move that started last, or its first while none has started. Null for a camera without moves.
const CineMoveCamera* cine_FindNewestCameraMove(int camera);
void cine_RefreshFieldsOfView();
