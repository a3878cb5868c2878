// STUB: replaced by the ball implementation.
#include "objects/Ball.h"
Ball::Ball(bool, bool, bool, bool, bool, bool, bool, bool) { kind = KindBall; }
Ball::~Ball() = default;
void Ball::Init(float, int, int, int, float) {}
void Ball::Draw(float) {}
bool Ball::Dump() { return SceneObject::Dump(); }
void Ball::Advance(float) {}
void Ball::Update() {}
void Ball::ResolveContact(Ball&, Ball&, float) {}
