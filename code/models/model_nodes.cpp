// Node animation: from the caller's input matrices to the final matrix of each node.
#include "models/model_queue.h"

#include "graphics/viewport.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kFullTurn = 2 * std::numbers::pi;
// A wave value of 1048576 is thus a quarter turn.
constexpr float kWaveUnitsPerTurn = 4194304;
// A wave value of 32768 is thus half size.
constexpr float kWaveUnitsPerSize = 65536;
// The zero in m[3][3] is what marks a node as hidden.
constexpr Mat4 kHidden{};

// One palette for all models: a call of model_ComputeNodeMatrices that fills it overwrites the
// previous result.
std::array<Mat4, kMaxModelNodes> model_NodePalette;

const Mat4& inputOf(std::span<const Mat4> inputs, std::size_t node)
{
    // A node that the caller gave no matrix for counts as hidden.
    return node < inputs.size() ? inputs[node] : kHidden;
}

Vec3 scaleOf(const AnimNode& anim)
{
    const auto size = [](const WaveParam& channel) {
        return channel.kind ? gsys_EvalWave(channel) / kWaveUnitsPerSize : 1;
    };
    // A uniform scale whose wave has kind 0 falls through to the axis scales, where a channel of
    // kind 0 counts as 1.
    if (anim.flags.has(AnimNodeFlag::UniformScale) && anim.scale[0].kind)
        return Vec3{1, 1, 1} * size(anim.scale[0]);
    if (anim.flags.has(AnimNodeFlag::AxisScale))
        return {size(anim.scale[0]), size(anim.scale[1]), size(anim.scale[2])};
    return {1, 1, 1};
}

// Moves the pivot to the origin, and scales from there.
Mat4 scaleAbout(Vec3 pivot, Vec3 scale)
{
    Mat4 matrix{{{scale.x, 0, 0, 0}, {0, scale.y, 0, 0}, {0, 0, scale.z, 0}, {0, 0, 0, 1}}};
    // A point p ends at (p - pivot) * scale: with the pivot at x = 2 and a scale of 3, x = 3 goes
    // to 9 - 6 = 3.
    matrix.setRow(3, -math_TransformNormal(matrix, pivot));
    return matrix;
}

// Multiplies on the right, so each turn acts after those already in the matrix, and the order of
// the calls matters.
void turn(Mat4& matrix, Mat4 (*rotation)(float), float angle)
{
    if (angle != 0)
        matrix = math_MatrixMultiply(matrix, rotation(angle));
}

// Whole turns are dropped first: after hours on the clock a float has no digits left for the rest.
float spinAngle(float turnsPerSecond)
{
    // The clock counts milliseconds: at 0.5 turns a second and a clock of 3000, 1.5 turns leave
    // 0.5, which is pi.
    return float(std::fmod(double(turnsPerSecond) * model_Clock / 1000, 1) * kFullTurn);
}

float waveAngle(const WaveParam& channel)
{
    return gsys_EvalWave(channel) * float(kFullTurn / kWaveUnitsPerTurn);
}

Mat4 rotate(Mat4 matrix, const AnimNode& anim)
{
    // With the frame before the turns and its inverse after them, the node turns about the frame's
    // axes instead of its own.
    if (anim.frame)
        matrix = math_MatrixMultiply(matrix, *anim.frame);
    if (anim.flags.has(AnimNodeFlag::Spin)) {
        turn(matrix, math_MatrixRotationZ, spinAngle(anim.spinRate.z));
        turn(matrix, math_MatrixRotationX, spinAngle(anim.spinRate.x));
        turn(matrix, math_MatrixRotationY, spinAngle(anim.spinRate.y));
    } else if (anim.flags.has(AnimNodeFlag::OrderZXY)) {
        turn(matrix, math_MatrixRotationZ, waveAngle(anim.rotationZ));
        turn(matrix, math_MatrixRotationX, waveAngle(anim.rotationX));
        turn(matrix, math_MatrixRotationY, waveAngle(anim.rotationY));
    } else {
        turn(matrix, math_MatrixRotationY, waveAngle(anim.rotationY));
        turn(matrix, math_MatrixRotationX, waveAngle(anim.rotationX));
        turn(matrix, math_MatrixRotationZ, waveAngle(anim.rotationZ));
    }
    return anim.frame ? math_MatrixMultiply(matrix, math_MatrixInverse(*anim.frame)) : matrix;
}

// Turns the node to the given axes about its pivot, which stays where the input puts it.
Mat4 turnAboutPivot(Mat4 axes, Vec3 pivot, Vec3 scale, const Mat4& input)
{
    // The scaling step has brought the pivot to the origin, so this row alone decides where it
    // lands.
    axes.setRow(3, math_TransformCoord(input, pivot));
    return math_MatrixMultiply(scaleAbout(pivot, scale), axes);
}

Mat4 faceCamera(Vec3 pivot, Vec3 scale, const Mat4& input)
{
    return turnAboutPivot(gsys_CameraMatrix, pivot, scale, input);
}

// Turned about the world's up alone. The pivot is placed with these axes, or it would slide as the camera pitches.
Mat4 faceCameraUpright(Vec3 pivot, const Mat4& input)
{
    constexpr Vec3 kUp{0, 1, 0};
    Mat4 upright = gsys_CameraMatrix;
    upright.setRow(1, kUp);
    // Rebuilt from the camera's right axis and the world's up, since the camera's own third axis
    // would still carry its pitch.
    upright.setRow(2, cross(upright.row(0), kUp));
    return turnAboutPivot(upright, pivot, {1, 1, 1}, input);
}

// The input only turns the node. Its place comes from its parent, which carries the pivot.
Mat4 carry(const Mat4& local, Vec3 pivot, const Mat4& input, const Mat4& parent)
{
    Mat4 placement = input;
    // A hidden parent has no usable place to give, so the node's own input then places the pivot.
    placement.setRow(3, math_TransformCoord(model_IsNodeVisible(parent) ? parent : input, pivot));
    return math_MatrixMultiply(local, placement);
}

// A node's own rotation wins over facing the camera, and full facing wins over upright facing.
// Whatever does neither is carried by its parent.
Mat4 animateNode(const RenderModel& part, std::size_t index, std::span<const Mat4> inputs)
{
    using enum AnimNodeFlag;
    const AnimNode& anim = part.animNodes[index];
    const bool animated = anim.flags.has(Animated);
    const bool rotates = animated && anim.flags.has({Spin, WaveRotation});
    const Vec3 scale = animated ? scaleOf(anim) : Vec3{1, 1, 1};
    if (animated && !rotates && anim.flags.has(FacesCamera))
        return faceCamera(part.nodes[index].pivot, scale, inputOf(inputs, index));
    if (animated && !rotates && anim.flags.has(FacesCameraUpright))
        return faceCameraUpright(part.nodes[index].pivot, inputOf(inputs, index));

    const Vec3 pivot = part.nodes[anim.node].pivot;
    const Mat4 local = scaleAbout(pivot, scale);
    // Parents with a lower index are already animated in the palette. For another parent the
    // caller's input is used, without its animation.
    const Mat4& parent = anim.parent < index ? model_NodePalette[anim.parent] : inputOf(inputs, anim.parent);
    return carry(rotates ? rotate(local, anim) : local, pivot, inputOf(inputs, anim.node), parent);
}

} // namespace

// The result is either the caller's own span or a view of the shared palette, so use it before the
// inputs go away or the next call fills the palette. A part with animated nodes needs one for each
// node, and the palette must have room for all nodes.
std::span<const Mat4> model_ComputeNodeMatrices(const RenderModel& part, std::span<const Mat4> inputs,
                                                const Mat4* world)
{
    const std::size_t count = part.nodes.size();
    // Nothing would change the inputs here, so they are returned uncopied and the palette keeps
    // its earlier contents.
    if (part.animNodes.empty() && !world && inputs.size() >= count)
        return inputs;

    for (std::size_t i = 0; i < count; ++i) {
        if (part.animNodes.empty()) {
            model_NodePalette[i] = inputOf(inputs, i);
        } else {
            // Animation builds a new matrix, so the visibility is taken from the input and put
            // back afterwards. Later children test it in their parent.
            const float visibility = inputOf(inputs, part.animNodes[i].node).m[3][3];
            model_NodePalette[i] = animateNode(part, i, inputs);
            model_NodePalette[i].m[3][3] = visibility;
        }
    }
    // A separate pass, because children read their parents from the palette and must find them
    // without the world matrix, or it would be applied twice.
    for (std::size_t i = 0; world && i < count; ++i) {
        if (model_IsNodeVisible(inputOf(inputs, i)))
            model_NodePalette[i] = math_MatrixMultiply(model_NodePalette[i], *world);
        else
            model_NodePalette[i].m[3][3] = 0;
    }
    return std::span(model_NodePalette).first(count);
}

std::span<const Mat4> model_GetNodeMatrices()
{
    // The whole palette, including entries beyond the node count of the last part.
    return model_NodePalette;
}
