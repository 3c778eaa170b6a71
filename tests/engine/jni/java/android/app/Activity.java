package android.app;

import android.content.Context;

/** The platform's class, reduced to what the test plug-ins need on a desktop JVM. */
public class Activity extends Context {
    private final Context application = new Context();

    public Context getApplicationContext() {
        return application;
    }
}
