#pragma once

// What the large view tells the navigation window about its canvas.
struct NavigatorView {
    int imageWidth = 0; // the drawn picture's width; 0: nothing to navigate
    int imageHeight = 0;
    int offsetX = 0; // how far the drawn picture is scrolled
    int offsetY = 0;
    int viewWidth = 0; // the large view's client size
    int viewHeight = 0;
};
