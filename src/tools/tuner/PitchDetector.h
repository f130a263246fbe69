#pragma once
// Finds the pitch of one analysis window with the normalised square difference function (NSDF): the
// key maxima between its zero crossings are interpolated with a parabola, and the first that reaches
// 0.93 of the highest gives the period. That period is then refined from the highest-lag key maximum
// that lies on one of its multiples in the first half of the window: the same interpolation error
// divided by the multiple, which keeps high notes, whose period is only a few samples, within a cent.
//
// Message thread only (the editor's timer); the arrays grow on first use and are then reused.
#include <vector>

class PitchDetector
{
public:
    static constexpr float noPitch = -1.0f;
    static constexpr float lowestPitchHz = 42.0f;

    // windowRate: the rate of the window's samples, Hz.
    float getPitch(const float* window, int length, float windowRate);

private:
    void computeNsdf(const float* window, int length);
    void findKeyMaxima(int length);
    float refinePeriod(float period, float highest, int length) const;

    std::vector<float> nsdf;
    std::vector<int> keyMaxima;
    std::vector<float> periods;
    std::vector<float> heights;
};
