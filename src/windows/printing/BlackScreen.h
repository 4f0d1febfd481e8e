#pragma once
// A window that shows pictures to the customers: no frame, black around what it shows.

class QWidget;

void makeFramelessBlack(QWidget* window);
