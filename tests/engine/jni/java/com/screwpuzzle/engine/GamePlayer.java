package com.screwpuzzle.engine;

import android.app.Activity;

/** The engine's player class as the phone build has it: the activity and the way back to the game. */
public class GamePlayer {
    public static Activity currentActivity = new Activity();

    public static native void SendMessage(String object, String method, String argument);
}
