// Read by lupdate only, never compiled: texts the English translation has always carried
// although no window shows them any more. Listing them here keeps them in the compiled
// translation instead of being marked vanished.
QT_TRANSLATE_NOOP("QtLineLaserClientClass", "开始")
