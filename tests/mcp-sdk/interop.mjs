// Drives "Vantora --mcp" with the official MCP TypeScript SDK client, whose own schemas check
// every answer. Usage: node interop.mjs <path of Vantora>. Prints "ok" and exits 0 when every
// exchange went as expected.
import assert from "node:assert/strict";
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StdioClientTransport } from "@modelcontextprotocol/sdk/client/stdio.js";
import { McpError } from "@modelcontextprotocol/sdk/types.js";

const program = process.argv[2];
const transport = new StdioClientTransport({
    command: program,
    args: ["--mcp"],
    env: process.env,
    stderr: "inherit",
});
const client = new Client({ name: "sdk-interop", version: "1.0.0" });

await client.connect(transport);
assert.equal(client.getServerVersion().name, "vantora");

const { tools } = await client.listTools();
assert.ok(tools.some((tool) => tool.name === "list_apps"), "list_apps is listed");
for (const tool of tools) {
    assert.equal(tool.inputSchema.type, "object", `${tool.name} takes an object`);
}

const { prompts } = await client.listPrompts();
assert.deepEqual(prompts.map((prompt) => prompt.name), ["generate_metadata", "suggest_subtitle"]);

const apps = await client.callTool({ name: "list_apps", arguments: {} });
assert.notEqual(apps.isError, true);
assert.equal(apps.structuredContent.apps[0].app_id, "222");
assert.deepEqual(JSON.parse(apps.content[0].text), apps.structuredContent);

const prompt = await client.getPrompt({
    name: "generate_metadata",
    arguments: { app: "Timer", storefront: "us" },
});
assert.equal(prompt.messages[0].role, "user");
assert.ok(prompt.messages[0].content.text.startsWith(
    "Help me write App Store metadata for Timer (storefront us) with Vantora."));

await client.ping();

await assert.rejects(
    client.callTool({ name: "no_such_tool", arguments: {} }),
    (error) => error instanceof McpError && error.code === -32602,
);

await client.close();
console.log("ok");
