/*
 * Turns a response type, frequency and Q into the five coefficients that Biquad::Process runs on.
 * The filter's memory is left alone, so Set can be called in mid-signal.
 */
#include "Biquad.h"

#include <algorithm>
#include <cmath>

#include "Signal.h"

namespace synth {

void Biquad::Set(Type type, double frequency, double q, double gainDb) {
    const double nyquist = kRate * 0.5;
    // Keeps w strictly between 0 and pi, so alpha is positive and the division by a0 below is
    // never by zero.
    frequency = std::clamp(frequency, 10.0, nyquist * 0.95);
    q = std::max(q, 0.05);
    double w = 2.0 * M_PI * frequency / kRate;
    double cw = std::cos(w), sw = std::sin(w);
    double alpha = sw / (2.0 * q);
    double b0, b1, b2, a0, a1, a2;
    switch (type) {
        case Type::LowPass:
            b0 = (1 - cw) / 2;
            b1 = 1 - cw;
            b2 = (1 - cw) / 2;
            a0 = 1 + alpha;
            a1 = -2 * cw;
            a2 = 1 - alpha;
            break;
        case Type::HighPass:
            b0 = (1 + cw) / 2;
            b1 = -(1 + cw);
            b2 = (1 + cw) / 2;
            a0 = 1 + alpha;
            a1 = -2 * cw;
            a2 = 1 - alpha;
            break;
        case Type::BandPass:
            // Constant 0 dB peak gain.
            b0 = alpha;
            b1 = 0;
            b2 = -alpha;
            a0 = 1 + alpha;
            a1 = -2 * cw;
            a2 = 1 - alpha;
            break;
        // Peak, the one case that reads gainDb. The centre gain is a squared: 6 dB gives a of
        // about 1.41, so roughly double.
        default: {
            double a = std::pow(10.0, gainDb / 40.0);
            b0 = 1 + alpha * a;
            b1 = -2 * cw;
            b2 = 1 - alpha * a;
            a0 = 1 + alpha / a;
            a1 = -2 * cw;
            a2 = 1 - alpha / a;
            break;
        }
    }
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

}  // namespace synth
