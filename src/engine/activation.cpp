/*
 * Evaluates a network's activation through the shared inline functions, using the parameters'
 * signal gain.
 */
#include "engine/activation.h"

#include "engine/perceptron.h"

namespace kestrane::engine {

float ClsPerceptronMC::rFctActivation(std::int16_t iTypeFctActivation, float rVal) const {
    return activation::fonction(iTypeFctActivation, prm_.rGainSignal, rVal);
}

}  // namespace kestrane::engine
