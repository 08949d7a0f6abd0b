/** Stands for a screen whose feature is not in the program yet: the title alone. */
export function TelaProvisoria({ titulo }: { titulo: string }) {
  return (
    <div className="p-6">
      <h1 className="text-xl font-semibold text-texto">{titulo}</h1>
    </div>
  );
}
