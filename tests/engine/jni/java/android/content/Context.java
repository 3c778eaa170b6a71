package android.content;

/** The platform's class, reduced to what the test plug-ins need on a desktop JVM. */
public class Context {
}
