#pragma once
// Which way stepping moves through the route's stops: データ戻し goes back, データ送り forward.

enum class StepDirection { Back, Forward };
