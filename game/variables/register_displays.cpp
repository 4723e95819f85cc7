// The value displays, nameable from content files.
#include "engine/assets/type_registry.hpp"
#include "game/variables/counter_reference_behaviour.hpp"
#include "game/variables/fill_bar.hpp"
#include "game/variables/image_reference_behaviour.hpp"
#include "game/variables/int_display.hpp"
#include "game/variables/position_bar.hpp"
#include "game/variables/string_display.hpp"
#include "game/variables/time_display.hpp"
#include "game/variables/x_out_of_y_display.hpp"

namespace cv = common::variables;

// Binds each display class to the name that content files write for it. The cv alias shortens only
// the C++ side: the strings carry no namespace, so two classes with the same short name in
// different namespaces would ask for the same string.
ENGINE_REGISTER(cv::IntDisplay, "IntDisplay");
ENGINE_REGISTER(cv::StringDisplay, "StringDisplay");
ENGINE_REGISTER(cv::TimeDisplay, "TimeDisplay");
ENGINE_REGISTER(cv::XOutOfYDisplay, "XOutOfYDisplay");
ENGINE_REGISTER(cv::CounterReferenceBehaviour, "CounterReferenceBehaviour");
ENGINE_REGISTER(cv::ImageReferenceBehaviour, "ImageReferenceBehaviour");
ENGINE_REGISTER(cv::FillBar, "FillBar");
ENGINE_REGISTER(cv::PositionBar, "PositionBar");
